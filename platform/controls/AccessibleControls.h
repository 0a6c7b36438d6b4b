#pragma once

// How screen readers see our controls, where Qt's defaults would mislead them: a form is a
// frame (a top-level window), a label with a click handler is a link whose action runs that
// handler, a label names the control it is the buddy of, and a read-only field says it is
// read-only and not editable.

// Makes Qt ask for these descriptions; call once before the first form is created.
void installAccessibleControls();
