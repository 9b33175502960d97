// Painting during long work on the user-interface thread (not part of afxwin.h).
#pragma once

// Paints now what waits to be painted in every window, as a loop that takes only WM_PAINT would.
// No input, posted message or timer is handled.
void PumpPaintMessages();
