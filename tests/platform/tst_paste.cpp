#include "exercise/Unit_mirabund.h"
#include "licence/UnitmainLizenz.h"
#include "platform/qt/text_area.h"

#include "test_support.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

using platform::qt::widget;

class TstPaste : public QObject {
    Q_OBJECT

private slots:
    void empty_paste_ends_toolkits_field_not_ours();
    void every_route_into_every_field_data();
    void every_route_into_every_field();
};

namespace {

// Words and lines: Qt wraps one unbroken word of this length only after many seconds.
const QString long_text = QStringLiteral("Äpfel und Birnen, zehn Stück.\n").repeated(6000);

// What the clipboard holds, by name.
std::unique_ptr<QMimeData> clipboard_content(const QString& state)
{
    auto content = std::make_unique<QMimeData>();
    if (state == "plain text")
        content->setText("Äpfel 7");
    else if (state == "very long text")
        content->setText(long_text);
    else if (state == "only an image")
        content->setImageData(QImage(4, 4, QImage::Format_RGB32));
    else if (state == "only rich text")
        content->setHtml("<b>Birnen</b>");
    return content;
}

// What a paste of that content inserts into a plain text field.
QString inserted(const QString& state)
{
    if (state == "plain text")
        return "Äpfel 7";
    if (state == "very long text")
        return long_text;
    return {};
}

QString text_of(const QWidget* field)
{
    if (auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    return qobject_cast<const QPlainTextEdit*>(field)->toPlainText();
}

int cursor_of(const QWidget* field)
{
    if (auto* line = qobject_cast<const QLineEdit*>(field))
        return line->cursorPosition();
    return qobject_cast<const QPlainTextEdit*>(field)->textCursor().position();
}

bool read_only(const QWidget* field)
{
    if (auto* line = qobject_cast<const QLineEdit*>(field))
        return line->isReadOnly();
    return qobject_cast<const QPlainTextEdit*>(field)->isReadOnly();
}

// The field's own context menu, made while the clipboard held text, so that its entry "Paste"
// is enabled; the clipboard may change while the menu is open.
std::unique_ptr<QMenu> context_menu(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return std::unique_ptr<QMenu>(line->createStandardContextMenu());
    return std::unique_ptr<QMenu>(qobject_cast<QPlainTextEdit*>(field)->createStandardContextMenu());
}

// Qt names the entries of its menus only in English here: no translation is loaded.
QAction* paste_entry(const QMenu& menu)
{
    for (QAction* entry : menu.actions())
        if (entry->text().remove(u'&').startsWith("Paste"))
            return entry;
    return nullptr;
}

void paste(QWidget* field, const QString& route)
{
    if (route == "Ctrl+V") {
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (route == "Shift+Insert") {
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    }
}

// Runs paste in a child process and tells whether the child lived through it.
bool lives_through(const std::function<void()>& paste_nothing)
{
    const pid_t child = fork();
    if (child == 0) {
        // What the child's death prints, a sanitizer's report say, is not the test's output.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        paste_nothing();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void paste_nothing_into(QPlainTextEdit* field)
{
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// Both windows, the exercise asking a question, the licence window open.
class Windows {
public:
    Windows()
    {
        Form1.set_licence_window(FormLizenz);
        widget(Form1)->show();
        QTest::mouseClick(widget(Form1)->findChild<QPushButton*>("BtStart"), Qt::LeftButton);
        widget(FormLizenz)->show();
    }

    QWidget* field(const QString& name) const
    {
        if (name == "Memo1")
            return widget(FormLizenz)->findChild<QWidget*>(name);
        return widget(Form1)->findChild<QWidget*>(name);
    }

    WorkingDirectory here;
    ErrorBoxSpy box;
    Unit_mirabund::TForm1 Form1;
    UnitmainLizenz::TFormLizenz FormLizenz{Form1};
};

} // namespace

// Qt's own multi-line field dies when a paste offers no format at all, as an empty clipboard
// does; ours inserts nothing. Each runs in a child process, so that the death ends no test.
void TstPaste::empty_paste_ends_toolkits_field_not_ours()
{
    const bool toolkit_lives = lives_through([] {
        QPlainTextEdit field;
        paste_nothing_into(&field);
    });
    const bool ours_lives = lives_through([] {
        platform::qt::TextArea field(QString(), nullptr);
        paste_nothing_into(&field);
    });
    QVERIFY(ours_lives);
    if (toolkit_lives)
        QSKIP(qPrintable(QStringLiteral("Qt %1 takes an empty paste in its own field").arg(qVersion())));
}

void TstPaste::every_route_into_every_field_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("state");
    for (const char* field : {"Edit1", "Edit2", "Memo1"})
        for (const char* route : {"Ctrl+V", "Shift+Insert", "context menu"})
            for (const char* state :
                 {"nothing copied", "plain text", "very long text", "only an image", "only rich text"})
                QTest::addRow("%s, %s, %s", field, route, state) << field << route << state;
}

// Each paste inserts the plain text offered, and nothing where there is none; nothing into the
// read-only count field.
void TstPaste::every_route_into_every_field()
{
    QFETCH(QString, field);
    QFETCH(QString, route);
    QFETCH(QString, state);
    Windows windows;
    QWidget* control = windows.field(field);
    QVERIFY(control && control->isVisible());
    QString expected = text_of(control);
    if (!read_only(control))
        expected.insert(cursor_of(control), inserted(state));

    QGuiApplication::clipboard()->setText("Text");
    const std::unique_ptr<QMenu> menu = context_menu(control);
    QGuiApplication::clipboard()->setMimeData(clipboard_content(state).release());
    if (route == "context menu") {
        QAction* entry = paste_entry(*menu);
        QCOMPARE(entry != nullptr, !read_only(control));
        if (entry)
            entry->trigger();
    } else {
        paste(control, route);
    }
    QCOMPARE(text_of(control).size(), expected.size());
    QCOMPARE(text_of(control), expected);
}

QTEST_MAIN(TstPaste)
#include "tst_paste.moc"
