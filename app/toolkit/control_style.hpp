// The parts of the controls that the style draws at a fixed size in pixels
// (check boxes, radio buttons, the arrows of combo boxes and date fields,
// scroll bars) scaled with the window's texts, so that on a large screen they
// do not stay at the size of a small one.
#pragma once

namespace pendlix::toolkit {

// Sets the factor for those parts, at least 1 (below the design's size they
// keep the style's own), installing the scaling style over the application's
// on first use (best before the controls are made, as installing a style
// polishes every control anew). Repaints the application's windows when the
// factor changes.
void ScaleControlParts(double scale);
// The factor in use; 1 before ScaleControlParts.
double ControlPartScale();

}  // namespace pendlix::toolkit
