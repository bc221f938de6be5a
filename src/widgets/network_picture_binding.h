#pragma once

namespace tavora::widgets {

class NetworkImageView;
class NetworkSvgView;

// Feeds a picture view from the selected host's picture loader: at once (no fade) when the
// picture is already in memory, otherwise when it arrives, and again whenever the view's
// address changes. A view that is gone by then is left alone.
void bindToPictureLoader(NetworkImageView* view);
void bindToPictureLoader(NetworkSvgView* view);

} // namespace tavora::widgets
