// Registers the home screen's and the skins' component types with the
// template registry (HomeView, SkinStoreView, NewSkinView, SkinRenderer,
// Skeleton) and makes the home window the game scene's first window. The
// game and the tests call it once, after RegisterScreensCoreComponents().
#pragma once

namespace bt {

void RegisterHomeComponents();

}  // namespace bt
