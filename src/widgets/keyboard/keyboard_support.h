#pragma once

namespace tavora::widgets {

// The keyboard behaviour every page shares, installed once at start-up:
// - the yellow focus ring around the focused control (focus_ring.h);
// - Enter (or the keypad's Enter) presses the focused button, as Space already does.
void installKeyboardSupport();

} // namespace tavora::widgets
