#pragma once

// The building blocks of the title details page.

#include "core/enums/post_details_tab_enum.h"

#include <QList>
#include <QString>

class QWidget;

namespace tavora::home {

class PostDetailsPage;
struct Info;

struct PostDetailsWidget {
    // The whole content of the page for its current state.
    static QWidget* page(PostDetailsPage& page);
    // The header: background, logo, title, badges, genres, buttons and description.
    static QWidget* movieInformation(PostDetailsPage& page);
    // The stars, update and directors boxes.
    static QWidget* boxes(PostDetailsPage& page);
    // The tab row.
    static QWidget* tab(PostDetailsPage& page);
    static QWidget* postDetailsUi(PostDetailsPage& page);
    static QWidget* commentsUi(PostDetailsPage& page);
    static QWidget* alsoWatch(PostDetailsPage& page);
    static QWidget* collection(PostDetailsPage& page);
    static QWidget* learns(PostDetailsPage& page);

    // The tabs shown for the page's record, in order, with their labels.
    static QList<std::pair<app::PostDetailsTabEnum, QString>> tabs(const PostDetailsPage& page);
};

// A sideways row of round people pictures with names; a tap opens the person's page.
QWidget* peopleRow(const QList<Info>& people, int pictureSize, QWidget* parent = nullptr);

} // namespace tavora::home
