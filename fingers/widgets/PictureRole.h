#pragma once
// Qt shows screen readers a widget of a kind it does not know as a bare container (the
// "filler" role), which says nothing of what it is. The window's pictures, a slot's photo
// and the drawing of how to take one, are shown to them as pictures instead, read by their
// names and descriptions.

class QWidget;

namespace fingers {

// For a picture widget's constructor, before anything asks for its accessible interface.
void showAsPicture(QWidget *widget);

} // namespace fingers
