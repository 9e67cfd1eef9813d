#pragma once
// The one place that knows every scene a way out leads to: it registers each destination's
// scene factory with shared/scene_factories.h. The native start hook calls it before the
// application object is made, so every screen finds its ways out from the first frame.

/// Registers the factory of every destination (selection, main menu, the four activities).
/// Calling it again registers the same factories again.
void registerSceneTable();
