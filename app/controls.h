#pragma once
// Small widgets for the lesson window's pictures, shapes and indicator bar.

#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QWidget>

class QString;

namespace fd::app {

// A picture control. With auto-size it takes the size of the picture it shows.
// Pixels with alpha 0 let the parent show through. A missing picture is drawn
// as a visible placeholder, never as nothing.
class PictureBox : public QWidget {
public:
    explicit PictureBox(QWidget* parent, bool autoSize = true);

    // Shows its own copy of the picture (copies of one QImage share pixels);
    // the same picture again repaints nothing.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // Shown when there is no picture to show, and the size it then takes.
    void setPlaceholder(const QString& text, QSize size);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage picture_;
    QString placeholder_;
    QSize placeholderSize_;
    bool autoSize_;
};

// A rectangle or rounded rectangle with a one-pixel outline and a fill.
class Shape : public QWidget {
public:
    enum class Kind { Rectangle, RoundRect };
    Shape(QWidget* parent, Kind kind, QColor outline, QColor fill);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind kind_;
    QColor outline_;
    QColor fill_;
};

// A flat panel with a thin single-line border, filled with one colour.
class Panel : public QWidget {
public:
    explicit Panel(QWidget* parent);
    void setColor(QColor colour);
    QColor color() const { return colour_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor colour_{0, 255, 0};
};

// A white group box whose caption sits on its frame line at the top left,
// as classroom machines' group boxes look.
class GroupBox : public QGroupBox {
public:
    GroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace fd::app
