#pragma once

#include "features/home/data/model/update_model.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tavora::widgets {
class AppButton;
class NetworkImageView;
} // namespace tavora::widgets

namespace tavora::home {

class MainRepository;

// The update notice ("/update", full window): the service's picture over the whole page and,
// on its right half, the notice's title, text and buttons; each button opens its address with
// the desktop's default handler and the page stays. It has no back button. When the notice
// cannot be fetched the page shows the failed picture's fallback, a short message and a retry
// button instead of the record.
class UpdatePage : public QWidget {
    Q_OBJECT
public:
    explicit UpdatePage(MainRepository& repository, QWidget* parent = nullptr);

    bool loading = true;
    // The notice; none until the answer, and none after a failed fetch.
    std::optional<UpdateModel> updateModel;

    // Fetches the notice (`MainRepository::appUpdate`) and shows it.
    void getData();
    // Shows the loading indicator, or the notice (`updateModel`), or the failure.
    void render();

    // The pieces on screen, for tests and the screenshot tour (null / empty while loading).
    widgets::NetworkImageView* picture() const { return m_picture; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* descriptionLabel() const { return m_description; }
    QList<widgets::AppButton*> buttons() const { return m_buttons; }
    widgets::AppButton* retryButton() const { return m_retry; }

    // The width of a notice button for a page `pageWidth` wide: 35 % of it.
    static int buttonWidth(int pageWidth);

Q_SIGNALS:
    // The notice (or the failure) is shown.
    void loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearContent();
    void buildNotice(const UpdateModel& notice);
    void buildFailure();
    void place();

    MainRepository& m_repository;
    QWidget* m_layer = nullptr; // holds everything; children are placed by hand
    QWidget* m_loadingView = nullptr;
    widgets::NetworkImageView* m_picture = nullptr;
    QScrollArea* m_columnArea = nullptr; // the right half, over the picture
    QWidget* m_shade = nullptr;          // darkens the picture under the text
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QList<widgets::AppButton*> m_buttons;
    widgets::AppButton* m_retry = nullptr;
};

} // namespace tavora::home
