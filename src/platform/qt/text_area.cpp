#include "platform/qt/text_area.h"

#include <QMimeData>

namespace platform::qt {

TextArea::TextArea(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (source && !source->formats().isEmpty())
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace platform::qt
