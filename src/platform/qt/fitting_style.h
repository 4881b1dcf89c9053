#pragma once

#include <QProxyStyle>

namespace platform::qt {

// The desktop's style for the few controls that the design made smaller than some styles need:
// the answer and count fields and the radio items. It draws them as the desktop's style does,
// with these differences:
//   - a field always shows its frame: Breeze draws a field lower than its text and frame
//     padding need as a flat rectangle, and these fields are;
//   - a field's text that fits inside the frame stands still at its left: Qt keeps two pixels
//     on either side of the text and scrolls a text that lacks them, which cut the first "?"
//     of "??7" in the answer field;
//   - a radio circle taller than its row is drawn smaller, with a pixel to spare above and
//     below: Breeze's circles are taller than the designed rows and overlapped each other.
class FittingStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
};

// Draws the control with the desktop's style, fitted to its designed size.
void fit_to_design(QWidget* control);

} // namespace platform::qt
