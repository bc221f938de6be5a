#pragma once

#include <QWidget>

class QLabel;

namespace tavora::home {
class MainRepository;
}

namespace tavora::profile {
class ProfileRepository;
}

namespace tavora::intro {

// The first page of every run: the logo, "Tavora!" and the loading indicator, each fading
// in over a second. It then selects the service host (each candidate probed through
// `catalogue`) and, with a stored token, checks the user through `profile` before the home
// page opens; the selection goes on after the page is gone, so both must outlive it.
class SplashPage : public QWidget {
    Q_OBJECT
public:
    SplashPage(home::MainRepository& catalogue, profile::ProfileRepository& profile, QWidget* parent = nullptr);

Q_SIGNALS:
    // The first frame of the page is on screen (start-up measurement hooks on to it).
    void firstFramePainted();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fadeIn(QWidget* item);

    home::MainRepository& m_catalogue;
    profile::ProfileRepository& m_profile;
    QLabel* m_logo = nullptr;
    QList<QWidget*> m_items;
    bool m_faded = false;
    bool m_painted = false;
};

} // namespace tavora::intro
