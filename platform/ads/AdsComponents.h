// Start-up registration of the advertising module: the desktop presenter's
// component type for its template. Call once, after RegisterUiComponents().
#pragma once

namespace bt {

void RegisterAdsComponents();

}  // namespace bt
