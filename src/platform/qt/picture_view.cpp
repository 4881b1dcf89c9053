#include "platform/qt/picture_view.h"

#include "core/bitmap.h"

#include <QPainter>

#include <cmath>

namespace platform::qt {

namespace {

// The decoded pixels become the image's own memory: nothing is copied on the way to the screen.
QImage adopt(core::Bitmap&& bitmap)
{
    if (bitmap.empty())
        return {};
    auto* owned = new core::Bitmap(std::move(bitmap));
    return QImage(
        reinterpret_cast<uchar*>(owned->pixels.data()), owned->width, owned->height, qsizetype(owned->width) * 4,
        owned->has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32,
        [](void* pixels) { delete static_cast<core::Bitmap*>(pixels); }, owned);
}

} // namespace

PictureView::PictureView(QWidget* parent)
    : QWidget(parent)
{
}

void PictureView::load(const std::string& path)
{
    shown = adopt(core::read_bitmap_file(path));
    update_opacity();
    update();
}

void PictureView::resizeEvent(QResizeEvent*)
{
    update_opacity();
}

// A picture that covers the whole view without transparency hides the background, so Qt
// need not paint the window's background beneath it first.
void PictureView::update_opacity()
{
    setAttribute(Qt::WA_OpaquePaintEvent,
                 !shown.hasAlphaChannel() && shown.width() >= width() && shown.height() >= height());
}

// The picture's pixels are logical pixels: on a scaled screen the painter maps them to the
// screen's pixels in one step. At a whole factor each becomes a sharp block; at any other
// factor blocks of uneven size would show, so the picture is filtered instead.
void PictureView::paintEvent(QPaintEvent*)
{
    if (shown.isNull())
        return;
    // Integer division rounds toward zero: an odd leftover pixel falls to the right or bottom.
    const QPoint corner((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    QPainter painter(this);
    const qreal factor = painter.deviceTransform().m11();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, factor != std::round(factor));
    painter.drawImage(corner, shown);
}

} // namespace platform::qt
