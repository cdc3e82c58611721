#pragma once
// The lesson window: builds every control, maps clicks and ticks to the drill
// and stopwatch cores, and shows what they say through Qt widgets.

#include "drill.h"
#include "stopwatch.h"

#include <QImage>
#include <QMargins>
#include <QWidget>

#include <array>
#include <memory>

class QApplication;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace fd::app {

class PictureBox;
class Panel;
class Shape;

// Style and palette every lesson window relies on; call once before creating one.
void prepareApplication(QApplication& app);

enum class Face { Sans, Unicode, Serif };
// A font by character height in pixels, falling back to metric-compatible faces.
QFont lessonFont(Face face, int pixelHeight);

// The monotonic clock the stopwatch is paced by.
class SteadyClock : public stopwatch::Clock {
public:
    std::chrono::nanoseconds now() const override;
};

class TForm1 : public QWidget, private drill::DrillView, private stopwatch::StopwatchView {
public:
    // The clock is the stopwatch's; tests pass their own.
    explicit TForm1(const stopwatch::Clock* clock = nullptr, QWidget* parent = nullptr);
    ~TForm1() override;

    // Places the window centred on the primary screen's available area, keeping
    // its caption bar and close box on screen when it does not fit.
    void centreOnScreen();

    // Handlers, named as the controls they belong to.
    void k1Click();
    void k2Click();
    void k3Click();
    void k4Click();
    void Btn_zdClick();
    void Btn_2Click();
    void Button2Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Button3Click();
    void Timer1Timer();

    // The stopwatch's time as one phrase, "0 ч 01 мин 23,4 с", read when a screen reader asks.
    QString spokenTime() const;

    const drill::Drill& drillState() const { return drill_; }
    const stopwatch::Stopwatch& stopwatchState() const { return stopwatch_; }
    // Glyph d as decoded from the built-in pictures (Img_0 … Img_9).
    const QImage& glyph(int d) const;

    // Controls, in creation order within each parent.
    QLabel* L_tema;
    PictureBox* Image1;
    QLabel* Lbl_zad;
    Shape* Shp_z;
    PictureBox* Img_zad;
    QGroupBox* GroupBox2;
    QLabel* Lbl_nz;
    QGroupBox* GroupBox3;
    QLabel* Lbl_nn;
    QGroupBox* GroupBox4;
    QLabel* Lbl_np;
    QGroupBox* GB1;
    QLabel* L_ver;
    QPushButton* k2;
    QPushButton* k3;
    QPushButton* k4;
    QPushButton* Btn_zd;
    Panel* ind;
    QPushButton* k1;
    QPushButton* Btn_2;
    QPushButton* Button2;
    QGroupBox* GroupBox1;
    Shape* Shape2;
    QLabel* Label1;
    QLabel* Label8;
    QLabel* Label9;
    PictureBox* Img_he;
    QLabel* Label2;
    PictureBox* Img_s_01;
    QLabel* Label3;
    PictureBox* Img_sd;
    PictureBox* Img_se;
    QLabel* Label7;
    PictureBox* Img_md;
    PictureBox* Img_me;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* Button3;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createControls();
    void createStopwatchControls();
    void createShortcuts();
    void describeForScreenReaders();
    void announce(QWidget* widget);
    void announceTime();
    void nameVerdict(const QString& text);
    void FormCreate();
    void answer(QPushButton* button);

    // drill::DrillView
    void setLabelText(drill::Label label, std::string_view utf8) override;
    void setLabelColor(drill::Label label, drill::Rgb colour) override;
    void setIndicatorVisible(bool visible) override;
    bool indicatorVisible() const override;
    void setIndicatorLeft(int left) override;
    void setIndicatorColor(drill::Rgb colour) override;
    drill::Rgb indicatorColor() const override;
    void setButtonEnabled(drill::Button button, bool enabled) override;
    void showTaskPicture(const drill::Task& task) override;
    int taskPictureHeight() const override;
    void setFrameHeight(int height) override;

    // stopwatch::StopwatchView
    void ShowDigit(stopwatch::Cell cell, int d) override;
    void setTimerEnabled(bool enabled) override;

    QLabel* label(drill::Label which) const;
    PictureBox* cell(stopwatch::Cell which) const;

    std::unique_ptr<SteadyClock> ownClock_;
    mutable std::array<QImage, 10> Img_; // the digit glyph holders
    mutable std::array<bool, 10> glyphDecoded_{};
    drill::Drill drill_;
    stopwatch::Stopwatch stopwatch_;
    bool placed_ = false;
    QMargins frameSeen_;
};

} // namespace fd::app

// The one lesson window of the program.
extern fd::app::TForm1* Form1;
