// Registers the editor's window classes with the component registry and the
// editor scene with the engine. Call after the game's own registrations.
#pragma once

namespace bt {

/// The editor's template component types (safe to call again).
void RegisterEditorComponents();

}  // namespace bt
