#pragma once

#include "features/home/data/model/index_model.h"
#include "features/profile/data/model/movie_request_model.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

namespace tavora::home {
class PagedGrid;
}

namespace tavora::widgets {
class AppButton;
class InputBox;
class LoadingSwitch;
} // namespace tavora::widgets

namespace tavora::profile {

class ProfileRepository;
class RequestCard;
class RequestForm;

// The viewer's title requests, inside the profile page. Two tabs: the viewer's requests as
// cards (each can be withdrawn) with a button that opens the new-request form, and the
// titles the service added in answer to requests, as a poster grid. The lists load when the
// page is made and again after each request sent.
class MovieRequestPage : public QWidget {
    Q_OBJECT
public:
    explicit MovieRequestPage(ProfileRepository& repository, QWidget* parent = nullptr);

    bool formShown = false;
    bool titlesTab = false; // false: the requests; true: the titles now available
    bool loading = false;
    QList<MovieRequestModel> requests;
    QList<home::Post> titles;
    widgets::InputBox* nameFa = nullptr;
    widgets::InputBox* nameEn = nullptr;
    widgets::InputBox* year = nullptr;
    bool film = false; // the form's type: a film, else a series
    bool sending = false;

    // Fetches the requests, then the titles.
    QCoro::Task<> getData();
    // Sends the form: nothing when a field is empty or a request is already on its way.
    QCoro::Task<> sendRequest();
    // Withdraws request `index`: the card goes at once, the service is told without waiting.
    void removeRequest(int index);
    void selectTab(bool showTitles);
    void showForm();
    // Leaves the form: fields cleared, the type back to film.
    void leaveForm();
    void selectType(bool isFilm);
    // A tap on title `index` of the grid.
    void openTitle(int index);

    [[nodiscard]] QList<RequestCard*> requestCards() const { return m_cards; }
    [[nodiscard]] RequestForm* form() const { return m_form; }
    [[nodiscard]] widgets::AppButton* requestsTabButton() const { return m_requestsTab; }
    [[nodiscard]] widgets::AppButton* titlesTabButton() const { return m_titlesTab; }
    [[nodiscard]] widgets::AppButton* newRequestButton() const { return m_newRequest; }
    [[nodiscard]] home::PagedGrid* titlesGrid() const { return m_grid; }
    [[nodiscard]] bool showsLoading() const;

Q_SIGNALS:
    // A load of the lists ended and they are on screen.
    void loaded();
    // A send ended (true when the service took the request).
    void sendFinished(bool accepted);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildLists();
    void render();
    void renderCards();
    void applyWidths();
    void clearForm();

    ProfileRepository& m_repository;
    quint64 m_loadGeneration = 0;
    widgets::LoadingSwitch* m_body = nullptr;
    QWidget* m_content = nullptr;
    QStackedWidget* m_mainStack = nullptr;
    QWidget* m_formPage = nullptr;
    QWidget* m_listsPage = nullptr;
    RequestForm* m_form = nullptr;
    widgets::AppButton* m_requestsTab = nullptr;
    widgets::AppButton* m_titlesTab = nullptr;
    QStackedWidget* m_tabStack = nullptr;
    QWidget* m_requestsPage = nullptr;
    QVBoxLayout* m_cardColumn = nullptr;
    QList<RequestCard*> m_cards;
    widgets::AppButton* m_newRequest = nullptr;
    home::PagedGrid* m_grid = nullptr;
};

} // namespace tavora::profile
