// Without the Liberation fonts the window still shows every text in a face that
// has its letters, and the program says once which fonts it misses.
#include "window_fixture.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QGroupBox>

using fd::app::Face;
using fd::app::LessonWindow;
using namespace fd::test;

// Looks at the lesson window and its three faces on a system where the Liberation families are
// hidden, and checks that what takes their place can draw the text. initTestCase() comes first: it
// proves the families really are absent before the application is prepared. After that one test
// reads the warning, one goes through the texts of a shown window, and one asks each face directly
// for sample letters.
class FallbackFontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Run with the fontconfig file that hides them; on its own the test proves nothing.
        for (const QString& family : QFontDatabase::families())
            QVERIFY2(!family.startsWith("Liberation", Qt::CaseInsensitive), qPrintable(family));
        fd::app::prepareApplication(*qApp);
    }

    void warningNamesEachMissingFamilyOnce()
    {
        const QString warning = fd::app::missingFontsWarning();
        QVERIFY(!warning.contains('\n'));
        QCOMPARE(warning.count("Liberation Sans"), 1); // two faces want it, one mention
        QCOMPARE(warning.count("Liberation Serif"), 1);
        QVERIFY2(warning.contains("fonts-liberation2"), qPrintable(warning));
    }

    void everyTextHasItsLettersInItsFace()
    {
        LessonWindow form(ManualClock().clock());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList checked;
        // Hidden widgets and empty texts are passed over. A missing letter returns from the lambda
        // before the text reaches checked, so that list holds only texts whose letters were all
        // found.
        auto check = [&](const QWidget& w, const QString& text) {
            if (text.isEmpty() || !w.isVisibleTo(&form))
                return;
            const QFontMetrics metrics(w.font());
            for (const QChar c : text)
                if (!c.isSpace())
                    QVERIFY2(metrics.inFont(c),
                             qPrintable(QString("%1: '%2' of \"%3\" not in %4")
                                            .arg(w.objectName(), c, text, QFontInfo(w.font()).family())));
            checked << text;
        };
        for (const QLabel* label : form.findChildren<QLabel*>())
            check(*label, label->text());
        for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
            check(*button, button->text());
        for (const QGroupBox* box : form.findChildren<QGroupBox*>())
            check(*box, box->title());
        check(*stopwatchPanel(form), stopwatchPanel(form)->title());
        // Without these three the test would also pass if the loops had found nothing to check.
        QVERIFY(checked.contains("Правильные и неправильные дроби"));
        QVERIFY(checked.contains("закрыть"));
        QVERIFY(checked.contains("секундомер"));
    }

    void eachFaceFallsBackToOneWithCyrillic_data()
    {
        QTest::addColumn<int>("face");
        QTest::newRow("sans") << int(Face::Sans);
        QTest::newRow("unicode") << int(Face::Unicode);
        QTest::newRow("serif") << int(Face::Serif);
    }
    void eachFaceFallsBackToOneWithCyrillic()
    {
        QFETCH(int, face);
        const QFont font = fd::app::lessonFont(Face(face), 16);
        // QFontInfo tells which font was really matched, while the QFont itself still holds what
        // was asked for.
        const QFontInfo info(font);
        QVERIFY2(!info.family().startsWith("Liberation"), qPrintable(info.family()));
        const QFontMetrics metrics(font);
        // Ё and ё stand apart from the run А to я in Unicode, so they are tried by name.
        for (const QChar c : QString("АБВЖЩЯабвжщяЁё0123456789"))
            QVERIFY2(metrics.inFont(c), qPrintable(QString("'%1' not in %2").arg(c, info.family())));
    }
};

QTEST_MAIN(FallbackFontsTest)
#include "test_fallback_fonts.moc"
