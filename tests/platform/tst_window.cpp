#include "platform/qt/window_qt.h"

#include <QScrollBar>
#include <QTest>
#include <QWindow>

class TstWindow : public QObject {
    Q_OBJECT

private slots:
    void has_designed_place_and_size_before_framing();
    void scrolls_to_visible_controls();
    void scroll_bars_show_only_when_smaller_than_controls();
    void controls_keep_places_when_resized();
    void client_keeps_designed_outer_size_or_grows_data();
    void client_keeps_designed_outer_size_or_grows();
    void size_hints_are_safe_for_any_window_manager();
};

void TstWindow::has_designed_place_and_size_before_framing()
{
    platform::qt::Form form(QRect(783, 247, 464, 503));
    QCOMPARE(form.pos(), QPoint(783, 247));
    QCOMPARE(form.size(), QSize(464, 503));
}

void TstWindow::scrolls_to_visible_controls()
{
    platform::qt::Form form(QRect(0, 0, 200, 100));
    auto* near = new QWidget(form.client());
    near->setGeometry(10, 10, 50, 20);
    auto* far = new QWidget(form.client());
    far->setGeometry(300, 200, 50, 20);
    form.show();
    QCOMPARE(form.client()->minimumSize(), QSize(350, 220));
    far->hide();
    QCOMPARE(form.client()->minimumSize(), QSize(60, 30));
}

// The user may make the window smaller than its controls; the hidden part can then be scrolled
// into view, and scroll bars go again when the window is large enough.
void TstWindow::scroll_bars_show_only_when_smaller_than_controls()
{
    platform::qt::Form form(QRect(0, 0, 417, 303));
    (new QWidget(form.client()))->setGeometry(328, 248, 75, 25);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!form.horizontalScrollBar()->isVisible());
    QVERIFY(!form.verticalScrollBar()->isVisible());
    form.resize(300, 200);
    QTRY_VERIFY(form.horizontalScrollBar()->isVisible());
    QVERIFY(form.verticalScrollBar()->isVisible());
    form.resize(417, 303);
    QTRY_VERIFY(!form.horizontalScrollBar()->isVisible());
    QVERIFY(!form.verticalScrollBar()->isVisible());
}

void TstWindow::controls_keep_places_when_resized()
{
    platform::qt::Form form(QRect(0, 0, 417, 303));
    auto* button = new QWidget(form.client());
    button->setGeometry(328, 248, 75, 25);
    form.show();
    form.resize(800, 600);
    QCOMPARE(button->geometry(), QRect(328, 248, 75, 25));
    QCOMPARE(button->mapTo(&form, QPoint()), QPoint(328, 248));
}

void TstWindow::client_keeps_designed_outer_size_or_grows_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("step");
    QTest::addColumn<QSize>("client");
    // The licence window: 417 x 303 outside, its controls need 403 x 273.
    QTest::newRow("designed frame") << QSize(14, 30) << 1 << QSize(403, 273);
    QTest::newRow("thinner frame keeps the outer size") << QSize(2, 20) << 1 << QSize(415, 283);
    QTest::newRow("taller title bar grows down") << QSize(2, 37) << 1 << QSize(415, 273);
    QTest::newRow("wider borders grow right") << QSize(20, 24) << 1 << QSize(403, 279);
    QTest::newRow("both") << QSize(20, 40) << 1 << QSize(403, 273);
    QTest::newRow("no frame") << QSize(0, 0) << 1 << QSize(417, 303);
    QTest::newRow("rounded up to the increment") << QSize(2, 37) << 2 << QSize(416, 274);
}

void TstWindow::client_keeps_designed_outer_size_or_grows()
{
    QFETCH(QSize, frame);
    QFETCH(int, step);
    QFETCH(QSize, client);
    QCOMPARE(platform::qt::fitted_client_size(QSize(417, 303), frame, QSize(403, 273), step), client);
}

// A base size below zero beside a resize increment made fluxbox give the window 65534 x 65534
// pixels; the largest size is bounded for any other such answer.
void TstWindow::size_hints_are_safe_for_any_window_manager()
{
    platform::qt::Form form(QRect(783, 247, 464, 503));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.windowHandle()->baseSize(), QSize(0, 0));
    QVERIFY(form.maximumWidth() >= 2 * 464 && form.maximumHeight() >= 2 * 503);
    QVERIFY(form.maximumWidth() < QWIDGETSIZE_MAX && form.maximumHeight() < QWIDGETSIZE_MAX);
}

QTEST_MAIN(TstWindow)
#include "tst_window.moc"
