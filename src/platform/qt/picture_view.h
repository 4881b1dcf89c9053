#pragma once

#include <QImage>
#include <QWidget>

#include <string>

namespace platform::qt {

// A picture area that shows a bitmap file at its own size, centred; a larger picture is
// cut at the edges, around a smaller one the window's background shows.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent);

    // Replaces the picture with the file's only when the whole file has been read;
    // otherwise the old picture stays and the Failure reaches the caller.
    void load(const std::string& path);

    const QImage& picture() const { return shown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void update_opacity();

    QImage shown;
};

} // namespace platform::qt
