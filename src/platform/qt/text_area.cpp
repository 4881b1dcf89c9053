#include "platform/text_area.h"

#include <QMimeData>

namespace platform {

TextArea::TextArea(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent)
{
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (source && !source->formats().isEmpty())
        QPlainTextEdit::insertFromMimeData(source);
}

} // namespace platform
