#pragma once

#include <QPlainTextEdit>

namespace platform::qt {

// A multi-line text field, word-wrapped, without scroll bars, where Tab moves the focus on, that
// takes every paste and drop safely: what holds nothing to insert inserts nothing.
//
// Qt 6.4's text control (Debian 12) compares the first format that a paste offers with
// "text/markdown" without asking whether there is one; a clipboard or selection that holds
// nothing, or whose owner has gone away, offers none, and the program dies reading an empty
// list. Qt 6.8 (Debian 13) asks first. Every route, the keys, the middle button, the context
// menu and a drop, ends in insertFromMimeData.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    TextArea(const QString& text, QWidget* parent);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace platform::qt
