// Which dialog takes the keys that reach a window it blocks (app/dialog_focus.h):
// only the program's modal dialog, only from the windows it blocks, never its
// own menus, never a modal window that is no dialog (the editor's trial of the
// drill). That those keys then reach the dialog, and the focus with them, is
// the end-to-end test's (tests/e2e/test_dialog_focus.py): it takes an X server
// and a window manager slow to hand the dialog the focus.
#include "dialog_focus.h"
#include "look.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <memory>

class DialogFocusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        fd::app::prepareApplication(*qApp);
        fd::app::prepareApplication(*qApp); // twice, as a second job may: still one filter
        QCOMPARE(qApp->findChildren<QObject*>(QStringLiteral("fd-dialog-focus")).size(), 1);
    }

    void keysTaken_data()
    {
        QTest::addColumn<Qt::WindowModality>("modality");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("taken");
        const auto app = Qt::ApplicationModal;
        const auto win = Qt::WindowModal;
        // As QDialog::exec shows one: every other window of the program is blocked.
        QTest::newRow("exec: its parent") << app << true << "parent" << true;
        QTest::newRow("exec: another window") << app << true << "other" << true;
        QTest::newRow("exec: itself") << app << true << "dialog" << false;
        QTest::newRow("exec: its own menu") << app << true << "menu" << false;
        QTest::newRow("exec: closed") << app << true << "closed" << false;
        // As QDialog::open shows one: only its parent is blocked.
        QTest::newRow("open: its parent") << win << true << "parent" << true;
        QTest::newRow("open: another window") << win << true << "other" << false;
        // The editor's trial of the drill: a modal window, but the drill's own.
        QTest::newRow("a modal window that is no dialog") << app << false << "parent" << false;
    }
    void keysTaken()
    {
        QFETCH(Qt::WindowModality, modality);
        QFETCH(bool, dialog);
        QFETCH(QString, target);
        QFETCH(bool, taken);
        QWidget parent, other;
        parent.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        std::unique_ptr<QWidget> modal =
            dialog ? std::make_unique<QMessageBox>(QMessageBox::Question, "Редактор урока", "Сохранить изменения?",
                                                   QMessageBox::Yes | QMessageBox::No, &parent)
                   : std::make_unique<QWidget>(&parent, Qt::Window);
        modal->setWindowModality(modality);
        modal->show();
        QVERIFY(QTest::qWaitForWindowExposed(modal.get()));
        QMenu menu(modal.get());
        menu.addAction(QStringLiteral("Копировать"));
        QWindow* at = parent.windowHandle();
        if (target == "other")
            at = other.windowHandle();
        else if (target == "dialog")
            at = modal->windowHandle();
        else if (target == "menu") {
            menu.popup(modal->geometry().center());
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
            at = menu.windowHandle();
        } else if (target == "closed")
            modal->hide();
        QCOMPARE(fd::app::dialogTakingKeysOf(at), taken ? modal->windowHandle() : nullptr);
    }
};

QTEST_MAIN(DialogFocusTest)
#include "test_dialog_focus.moc"
