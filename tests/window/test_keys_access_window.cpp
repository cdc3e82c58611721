// Answering by keyboard and what a screen reader is told.
#include "window_fixture.h"

#include <QAccessible>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <vector>

using fd::app::TForm1;
using namespace fd::test;

namespace {

struct Heard {
    QObject* object;
    QAccessible::Event type;
};
std::vector<Heard> heard;
void listen(QAccessibleEvent* e) { heard.push_back({e->object(), e->type()}); }

int heardFrom(QObject* o, QAccessible::Event type)
{
    int n = 0;
    for (const Heard& h : heard)
        n += h.object == o && h.type == type;
    return n;
}

QString name(QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name); }
QString description(QObject* o) { return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Description); }

// Every text anywhere in the window's accessible tree.
void collectTexts(QAccessibleInterface* node, QStringList& out)
{
    if (!node)
        return;
    for (auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        if (const QString s = node->text(t); !s.isEmpty())
            out << s;
    for (int i = 0; i < node->childCount(); ++i)
        collectTexts(node->child(i), out);
}

} // namespace

class KeysAccessWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    ManualClock clock;

    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), k, m);
    }
    Qt::Key answerKey(int n) const { return static_cast<Qt::Key>(Qt::Key_0 + n); }
    int rightAnswer() const { return form->drillState().RightAnswer; }
    void solveByKeys()
    {
        key(answerKey(rightAnswer()));
        key(Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        fd::app::prepareApplication(*qApp);
        QAccessible::installUpdateHandler(listen);
        // The offscreen platform has no screen reader bridge; switch its stand-in on
        // so that events reach the handler above.
        QPlatformAccessibility* bridge = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(bridge);
        bridge->setActive(true);
        QVERIFY(QAccessible::isActive());
    }
    void init()
    {
        form = std::make_unique<TForm1>(&clock);
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        heard.clear();
    }
    void cleanup() { form.reset(); }

    void keysAnswerLikeClicks_data()
    {
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<bool>("fromNextButton"); // focus somewhere else than the answer buttons
        QTest::newRow("top row") << false << false;
        QTest::newRow("keypad") << true << false;
        QTest::newRow("focus on далее") << false << true;
    }
    void keysAnswerLikeClicks()
    {
        QFETCH(bool, keypad);
        QFETCH(bool, fromNextButton);
        if (fromNextButton)
            form->Btn_zd->setFocus();
        const Qt::KeyboardModifiers m = keypad ? Qt::KeypadModifier : Qt::NoModifier;
        key(Qt::Key_3, m); // task 1's answer is 2
        QCOMPARE(form->L_ver->text(), QString("неверно"));
        QCOMPARE(form->Lbl_nn->text(), QString("1"));
        QCOMPARE(form->ind->x(), 370);
        key(Qt::Key_2, m);
        QCOMPARE(form->L_ver->text(), QString());
        QCOMPARE(form->Lbl_np->text(), QString("1"));
        QCOMPARE(form->ind->x(), 332);
        key(Qt::Key_4, m); // ignored once solved
        key(Qt::Key_1, m);
        QCOMPARE(form->Lbl_nn->text(), QString("1"));
        QCOMPARE(form->ind->x(), 332);
        key(keypad ? Qt::Key_Enter : Qt::Key_Return, m);
        QCOMPARE(form->Lbl_zad->text(), QString("Задание  2"));
    }

    void enterBeforeARightAnswerIsRefused()
    {
        key(Qt::Key_Return);
        QCOMPARE(form->L_ver->text(), QString("не выполнено "));
        key(Qt::Key_1); // wrong on task 1
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(form->L_ver->text(), QString("не выполнено "));
        QCOMPARE(form->Lbl_zad->text(), QString("Задание  1"));
    }

    void enterAfterTheLastTaskRepeats()
    {
        for (int n = 1; n < 10; ++n)
            solveByKeys();
        key(answerKey(rightAnswer()));
        QVERIFY(!form->Btn_zd->isEnabled());
        QCOMPARE(form->Lbl_np->text(), QString("10"));
        key(Qt::Key_Return);
        QCOMPARE(form->Lbl_zad->text(), QString("Задание  1"));
        QCOMPARE(form->Lbl_np->text(), QString("0"));
        QVERIFY(form->Btn_zd->isEnabled());
        QVERIFY(!form->Btn_2->isEnabled());
    }

    void spaceStillPressesTheFocusedButton()
    {
        form->k2->setFocus();
        key(Qt::Key_Space);
        QCOMPARE(form->Lbl_np->text(), QString("1"));
    }

    void controlsHaveRussianNames()
    {
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(name(form->findChild<QPushButton*>(QString("k%1").arg(n))), QString("ответ %1").arg(n));
        QCOMPARE(name(form->Btn_zd), QString("далее"));
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->role(), QAccessible::Window);
        QCOMPARE(name(form->L_ver), QString("проверка ответа")); // not the group box's caption
        key(Qt::Key_1);
        QCOMPARE(name(form->Lbl_nz), QString("задания: 1"));
        QCOMPARE(name(form->Lbl_np), QString("выполнено: 0"));
        QCOMPARE(name(form->Lbl_nn), QString("ошибки: 1"));
        QCOMPARE(name(form->L_ver), QString("неверно"));
        QCOMPARE(name(form->Shape2), QString("0 ч 00 мин 00,0 с"));
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        clock.t += std::chrono::milliseconds(83'400);
        form->Timer1Timer();
        QCOMPARE(name(form->Shape2), QString("0 ч 01 мин 23,4 с"));
        QVERIFY(name(form->Image1).isEmpty());
        QVERIFY(QAccessible::queryAccessibleInterface(form->Image1)->state().invisible);
        QVERIFY(QAccessible::queryAccessibleInterface(form->Img_s_01)->state().invisible);
        for (QWidget* dot : {form->Label2, form->Label3, form->Label7}) {
            QVERIFY(name(dot).isEmpty());
            QVERIFY(QAccessible::queryAccessibleInterface(dot)->state().invisible);
        }
    }

    void taskTextsListEveryOptionAndRevealNoAnswer()
    {
        for (int n = 1; n <= 10; ++n) {
            const QString question = name(form->Img_zad);
            const QString options = description(form->Img_zad);
            QVERIFY2(question.startsWith(QString("Задание %1. ").arg(n)), qPrintable(question));
            const int count = n == 1 || n == 2 || n == 7 ? 2 : n == 6 ? 3 : 4;
            for (int i = 1; i <= 4; ++i)
                QCOMPARE(options.contains(QString("%1) ").arg(i)), i <= count);
            QStringList texts;
            collectTexts(QAccessible::queryAccessibleInterface(form.get()), texts);
            QVERIFY(texts.contains(question));
            const QString all = texts.join('\n');
            for (const char* marker : {"верн", "ответ:", "✓", "*", "(", "Tag"})
                QVERIFY2(!all.contains(QString::fromUtf8(marker)), marker);
            if (n < 10)
                solveByKeys();
        }
    }

    void fractionsAreReadAsSlashes()
    {
        QCOMPARE(name(form->Img_zad), QString("Задание 1. Какой является дробь 12/7?"));
        QCOMPARE(description(form->Img_zad), QString("Варианты ответа: 1) правильной; 2) неправильной."));
    }

    void changesAreAnnounced()
    {
        key(Qt::Key_1);
        QCOMPARE(heardFrom(form->L_ver, QAccessible::NameChanged), 1);
        QCOMPARE(heardFrom(form->Lbl_nn, QAccessible::NameChanged), 1);
        key(Qt::Key_1); // the same verdict again is still news
        QCOMPARE(heardFrom(form->L_ver, QAccessible::NameChanged), 2);
        key(Qt::Key_2);
        key(Qt::Key_Return);
        QVERIFY(heardFrom(form->Img_zad, QAccessible::NameChanged) >= 1);
        QVERIFY(heardFrom(form->Lbl_zad, QAccessible::NameChanged) >= 1);
    }

    void aRightFirstTryAnnouncesNoEmptyVerdict()
    {
        key(Qt::Key_2);
        QCOMPARE(heardFrom(form->L_ver, QAccessible::NameChanged), 0);
        QCOMPARE(heardFrom(form->Lbl_np, QAccessible::NameChanged), 1);
    }

    void runningStopwatchDoesNotFloodTheReader()
    {
        QTest::mouseClick(form->SpeedButton1, Qt::LeftButton);
        QCOMPARE(heardFrom(form->Shape2, QAccessible::NameChanged), 1);
        heard.clear();
        for (int i = 0; i < 50; ++i) {
            clock.t += std::chrono::milliseconds(100);
            form->Timer1Timer();
        }
        QCOMPARE(heard.size(), 0u);
        QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QCOMPARE(heardFrom(form->Shape2, QAccessible::NameChanged), 2);
    }
};

QTEST_MAIN(KeysAccessWindowTest)
#include "test_keys_access_window.moc"
