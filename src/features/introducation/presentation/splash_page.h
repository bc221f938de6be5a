#pragma once

#include <QWidget>

// The first page of every run: the logo, "Tavora!" and the loading indicator, each fading
// in over a second.
class SplashPage : public QWidget {
    Q_OBJECT
public:
    explicit SplashPage(QWidget* parent = nullptr);

Q_SIGNALS:
    // The first frame of the page is on screen (start-up measurement hooks on to it).
    void firstFramePainted();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fadeIn(QWidget* item);

    QList<QWidget*> m_items;
    bool m_faded = false;
    bool m_painted = false;
};
