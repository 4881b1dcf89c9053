#pragma once

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>

// Contrast as WCAG 2 reckons it, from 1 (the same colour) to 21 (black on white).
inline double relative_luminance(QRgb colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

inline double contrast(QRgb a, QRgb b)
{
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a control draws for its text: the pixels that differ between a picture with the text and
// one without, in device pixels; and the highest contrast of such a pixel against the pixel that
// stands there without the text, the text's own colour where a stroke is solid.
struct Ink {
    QRect box;
    double contrast = 1;
    QRgb colour = 0;
    QRgb background = 0;
};

inline Ink ink_between(const QImage& with, const QImage& without, QRect within = {})
{
    const QImage a = with.convertToFormat(QImage::Format_RGB32);
    const QImage b = without.convertToFormat(QImage::Format_RGB32);
    const QRect area = within.isNull() ? a.rect() : within.intersected(a.rect());
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p == q)
                continue;
            ink.box |= QRect(x, y, 1, 1);
            if (const double c = contrast(p, q); c > ink.contrast) {
                ink.contrast = c;
                ink.colour = p;
                ink.background = q;
            }
        }
    return ink;
}

// The control as it shows with its text, and as it shows after remove_text, which the caller
// undoes afterwards.
inline Ink text_ink(QWidget* control, const std::function<void()>& remove_text, QRect within = {})
{
    const QImage with = control->grab().toImage();
    remove_text();
    const QImage without = control->grab().toImage();
    return ink_between(with, without, within);
}

// The size of the ink of a text drawn alone, in a font at a device pixel ratio: what a control
// shows of it when nothing is cut.
inline QSize text_ink_size(const QString& text, const QFont& font, qreal ratio)
{
    const QFontMetrics metrics(font);
    QImage blank(QSize(metrics.horizontalAdvance(text) + 40, metrics.height() + 20) * ratio, QImage::Format_RGB32);
    blank.setDevicePixelRatio(ratio);
    blank.fill(Qt::white);
    QImage image = blank;
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(20, 10 + metrics.ascent(), text);
    painter.end();
    return ink_between(image, blank).box.size();
}
