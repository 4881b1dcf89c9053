#include "core/rules.h"

#include <QTest>

#include <random>
#include <stdexcept>

using core::Progress;
using core::Verdict;

Q_DECLARE_METATYPE(Verdict)
Q_DECLARE_METATYPE(Progress)

class TstRules : public QObject {
    Q_OBJECT

private slots:
    void judges_answer_data();
    void judges_answer();
    void draw_stays_within_bound_data();
    void draw_stays_within_bound();
    void draw_redraws_a_first_zero_once_data();
    void draw_redraws_a_first_zero_once();
    void progress_pauses_every_ten_and_ends_at_fifty_data();
    void progress_pauses_every_ten_and_ends_at_fifty();
    void names_pictures();
};

void TstRules::judges_answer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addColumn<Verdict>("verdict");

    QTest::newRow("empty") << "" << 4 << Verdict::none;
    QTest::newRow("placeholder") << "?" << 4 << Verdict::none;
    QTest::newRow("wrong placeholder") << "??" << 4 << Verdict::none;
    QTest::newRow("letter in front") << "a?" << 4 << Verdict::none;
    QTest::newRow("digit behind placeholder") << "?4" << 4 << Verdict::none;
    QTest::newRow("right in front of placeholder") << "4?" << 4 << Verdict::right;
    QTest::newRow("wrong in front of placeholder") << "5?" << 4 << Verdict::wrong;
    QTest::newRow("right in front of wrong mark") << "4??" << 4 << Verdict::right;
    QTest::newRow("pasted with letters") << "3abc" << 3 << Verdict::right;
    QTest::newRow("only first digit counts") << "43" << 4 << Verdict::right;
    QTest::newRow("zero") << "0?" << 0 << Verdict::right;
    QTest::newRow("one is one at once") << "1?" << 1 << Verdict::right;
    QTest::newRow("ten: one waits") << "1?" << 10 << Verdict::wait;
    QTest::newRow("ten: one alone waits") << "1" << 10 << Verdict::wait;
    QTest::newRow("ten: ten") << "10?" << 10 << Verdict::right;
    QTest::newRow("ten: eleven") << "11?" << 10 << Verdict::wrong;
    QTest::newRow("ten: other digit") << "7?" << 10 << Verdict::wrong;
    QTest::newRow("ten: zero") << "0?" << 10 << Verdict::wrong;
    QTest::newRow("non-ASCII first") << "٤?" << 4 << Verdict::none;
}

void TstRules::judges_answer()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QFETCH(Verdict, verdict);
    QCOMPARE(core::judge_answer(text.toStdString(), expected), verdict);
}

void TstRules::draw_stays_within_bound_data()
{
    QTest::addColumn<int>("bound");
    QTest::newRow("3") << 3;
    QTest::newRow("10") << 10;
}

void TstRules::draw_stays_within_bound()
{
    QFETCH(int, bound);
    std::mt19937 generator(1234);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(generator); };
    std::vector<int> seen(bound + 2, 0);
    for (int i = 0; i < 20000; ++i) {
        const int drawn = core::draw_quantity(bound, below);
        QVERIFY(drawn >= 0 && drawn <= bound);
        ++seen[drawn];
    }
    for (int quantity = 0; quantity <= bound; ++quantity)
        QVERIFY2(seen[quantity] > 0, qPrintable(QString::number(quantity)));
    // A zero needs two zeros in a row: far rarer than any other quantity.
    QVERIFY(seen[0] * 4 < seen[1]);
}

void TstRules::draw_redraws_a_first_zero_once_data()
{
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("calls");
    QTest::newRow("first draw not zero") << QList<int>{5} << 5 << 1;
    QTest::newRow("zero, then another") << QList<int>{0, 7} << 7 << 2;
    QTest::newRow("zero twice stands") << QList<int>{0, 0, 9} << 0 << 2;
}

void TstRules::draw_redraws_a_first_zero_once()
{
    QFETCH(QList<int>, draws);
    QFETCH(int, result);
    QFETCH(int, calls);
    int made = 0;
    const int drawn = core::draw_quantity(10, [&](int n) {
        if (n != 11)
            throw std::logic_error("asked for the wrong range");
        if (made == draws.size())
            throw std::logic_error("drew too often");
        return draws.at(made++);
    });
    QCOMPARE(drawn, result);
    QCOMPARE(made, calls);
}

void TstRules::progress_pauses_every_ten_and_ends_at_fifty_data()
{
    QTest::addColumn<int>("right_answers");
    QTest::addColumn<Progress>("progress");
    QTest::newRow("1") << 1 << Progress::next_question;
    QTest::newRow("9") << 9 << Progress::next_question;
    QTest::newRow("10") << 10 << Progress::pause;
    QTest::newRow("11") << 11 << Progress::next_question;
    QTest::newRow("20") << 20 << Progress::pause;
    QTest::newRow("30") << 30 << Progress::pause;
    QTest::newRow("40") << 40 << Progress::pause;
    QTest::newRow("49") << 49 << Progress::next_question;
    QTest::newRow("50") << 50 << Progress::finished;
    // Past 50 only when the final picture failed to load: no pause any more.
    QTest::newRow("51") << 51 << Progress::next_question;
    QTest::newRow("60") << 60 << Progress::next_question;
}

void TstRules::progress_pauses_every_ten_and_ends_at_fifty()
{
    QFETCH(int, right_answers);
    QFETCH(Progress, progress);
    QCOMPARE(core::progress_after(right_answers), progress);
}

void TstRules::names_pictures()
{
    QCOMPARE(core::quantity_picture(0), ".\\bilder\\fzb_00_blau.bmp");
    QCOMPARE(core::quantity_picture(7), ".\\bilder\\fzb_07_blau.bmp");
    QCOMPARE(core::quantity_picture(10), ".\\bilder\\fzb_10_blau.bmp");
    QCOMPARE(core::reward_picture(30), ".\\bilder\\bilder_richtige_30.bmp");
    QCOMPARE(core::start_picture, ".\\bilder\\bild_start_mirabund.bmp");
}

QTEST_MAIN(TstRules)
#include "tst_rules.moc"
