/*
 * Builds a scrolling column of filter controls and ties it to a FilteredListing held by reference.
 * The constructor makes the fixed parts once, while the genre and country check boxes are made
 * later, when their lists arrive. Data runs both ways: user input is written straight into the
 * listing's public fields, and syncFromListing copies those fields back into the widgets. It runs
 * at the end of construction, after a radio click and on choicesChanged. A query starts from here
 * only through the listing's applyFilter and clearFilter.
 */
#include "features/home/presentation/widgets/filter_panel/filter_panel.h"

#include "features/home/presentation/widgets/filter_panel/choice_button.h"
#include "features/home/presentation/widgets/filter_panel/filtered_listing.h"
#include "features/home/presentation/widgets/filter_panel/fold_group.h"
#include "features/home/presentation/widgets/filter_panel/wrap_row.h"
#include "features/home/presentation/widgets/filter_panel/year_range_slider.h"
#include "widgets/common.h"
#include "widgets/drag_scroll.h"
#include "widgets/input_widget/input_widget.h"
#include "widgets/paint_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

constexpr int inner = 16;
// Positions matter in both arrays: the builders create one button per entry in this order, and
// syncFromListing compares button i with entry i. Anything that adds a button outside those loops
// would shift the match.
constexpr DubbleEnum dubbleOrder[] = {DubbleEnum::all, DubbleEnum::dubble, DubbleEnum::subTitle};
constexpr OrderEnum orderOrder[] = {OrderEnum::new_, OrderEnum::yearnew, OrderEnum::yearold, OrderEnum::imdb};

// Returned without a parent, so the caller must hand it to a layout, a scroll area or a FoldGroup,
// which then takes it over.
QWidget* transparentBox()
{
    auto* box = new QWidget;
    box->setAttribute(Qt::WA_TranslucentBackground);
    box->setAutoFillBackground(false);
    return box;
}

} // namespace

FilterPanel::FilterPanel(FilteredListing& listing, QWidget* underSearch, QWidget* parent)
    : QWidget(parent)
    , m_listing(listing)
{
    setObjectName(u"filterPanel"_s);
    auto* content = transparentBox();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(inner, inner, inner, inner);
    column->setSpacing(0);

    // The listing creates the search box and goes on reading its text, but from here on it is a
    // child of the panel's content and is destroyed with it.
    column->addWidget(m_listing.searchBox);
    if (underSearch) {
        column->addSpacing(10);
        column->addWidget(underSearch);
    }
    column->addSpacing(14);
    column->addWidget(heading());
    column->addSpacing(6);

    // `open` is a reference to the listing's own flag, so folding a group in the panel changes the
    // listing's state directly.
    struct GroupParts {
        QString title;
        QWidget* content;
        bool& open;
    };
    // These calls also set m_genreRows and m_countryRows, which rebuildTerms needs, so they must
    // come before the first syncFromListing.
    QWidget* genres = termGroupContent(m_genreRows);
    QWidget* countries = termGroupContent(m_countryRows);
    const GroupParts groups[] = {
        {u"ژانر"_s, genres, m_listing.genresOpen},
        {u"کشور"_s, countries, m_listing.countriesOpen},
        {u"دوبله فارسی"_s, dubbleContent(), m_listing.dubbleOpen},
        {u"سال ساخت"_s, yearContent(), m_listing.yearOpen},
        {u"ترتیب نمایش"_s, orderContent(), m_listing.orderOpen},
    };
    for (const GroupParts& parts : groups) {
        column->addWidget(line(AppColors::white12, 0, 6));
        // Made without a parent; adding it to the column makes it a child of the content widget.
        auto* group = new FoldGroup(parts.title, parts.content, parts.open);
        m_groups << group;
        column->addWidget(group);
    }
    column->addWidget(line(AppColors::white12, 0, 6));
    column->addSpacing(12);

    m_apply = button({.color = AppColors::yellow0A,
                      .onTap = [this] { m_listing.applyFilter(); },
                      .text = u"اعمال فیلتر"_s,
                      .height = 50,
                      .width = 100,
                      .textColor = AppColors::black});
    m_apply->setObjectName(u"applyFilter"_s);
    // As wide as the panel.
    m_apply->setMinimumWidth(0);
    // The upper limit has to be lifted as well, since an Expanding policy cannot stretch a widget
    // beyond its maximum width.
    m_apply->setMaximumWidth(QWIDGETSIZE_MAX);
    m_apply->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_apply);
    // Takes up the spare height when the viewport is taller than the controls, so that they stay
    // together at the top.
    column->addStretch(1);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Makes the content follow the viewport's width, which gives the wrapping rows a real width to
    // break at; without it the content would keep its own width and could be cut off with the
    // horizontal bar disabled.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    enableDragScroll(m_scroll);
    m_scroll->setFocusPolicy(Qt::NoFocus); // Tab goes to the choices inside
    // Only the panel's rounded box paints a background.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    // A thin, quiet bar inside the box (a style sheet on the bar alone leaves the rest alone).
    m_scroll->verticalScrollBar()->setStyleSheet(
        u"QScrollBar:vertical { background: transparent; width: 6px; margin: 12px 0 12px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 60); border-radius: 3px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"_s);
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);

    // Sent when a term list arrives and when the choices are cleared; both change fields that the
    // widgets have to show again.
    connect(&m_listing, &FilteredListing::choicesChanged, this, &FilterPanel::syncFromListing);
    // The listing may already hold choices made before this panel existed. This has to come last,
    // because it uses the slider, the radio buttons and the row layouts made above.
    syncFromListing();
}

QWidget* FilterPanel::heading()
{
    auto* row = transparentBox();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(u"فیلتر ها"_s, row);
    title->setFont(regular16Style());
    title->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppColors::yellow0A.name()));
    layout->addWidget(title);
    layout->addStretch(1);
    m_clear = new QLabel(u"حذف فیلتر ها"_s, row);
    m_clear->setObjectName(u"clearFilter"_s);
    m_clear->setFont(regular12Style());
    m_clear->setStyleSheet(u"color: white; background: transparent;"_s);
    m_clear->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the panel watches the label's events and handles the tap in
    // eventFilter.
    m_clear->installEventFilter(this);
    layout->addWidget(m_clear);
    return row;
}

// Turns a left-button release on the clear link into clearFilter and consumes that event;
// everything else goes on to the base class.
bool FilterPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_clear && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_listing.clearFilter();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Hands back the box and, through `rows`, the layout inside it. The box stays empty until
// rebuildTerms adds check boxes to that layout.
QWidget* FilterPanel::termGroupContent(QVBoxLayout*& rows)
{
    auto* box = transparentBox();
    rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 0, 0, 4);
    rows->setSpacing(0);
    return box;
}

// Each click stores its value and then syncs the whole panel, which passes false to the buttons
// whose value differs from the stored one.
QWidget* FilterPanel::dubbleContent()
{
    auto* box = transparentBox();
    auto* row = new WrapRow(12, box);
    row->setContentsMargins(0, 0, 0, 6);
    for (DubbleEnum value : dubbleOrder) {
        auto* choice = new ChoiceButton(ChoiceButton::Kind::radio, label(value), box);
        // `clicked` is not emitted by setChecked, so the sync started here cannot call this
        // handler again.
        connect(choice, &ChoiceButton::clicked, this, [this, value] {
            m_listing.dubbleChoice = value;
            syncFromListing();
        });
        m_dubbleButtons << choice;
        row->addWidget(choice);
    }
    return box;
}

QWidget* FilterPanel::yearContent()
{
    auto* box = transparentBox();
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 6);
    m_years = new YearRangeSlider(box);
    m_years->setObjectName(u"yearSlider"_s);
    // No sync is needed here, because the slider already shows the values it reports. They stay
    // fractional until applyFilter truncates them.
    connect(m_years, &YearRangeSlider::valuesChanged, this,
            [this](std::pair<double, double> chosen) { m_listing.years = chosen; });
    column->addWidget(m_years);
    return box;
}

// Built like dubbleContent, but the stored choice is optional: while it is empty, no button
// matches in syncFromListing.
QWidget* FilterPanel::orderContent()
{
    auto* box = transparentBox();
    auto* row = new WrapRow(12, box);
    row->setContentsMargins(0, 0, 0, 6);
    for (OrderEnum value : orderOrder) {
        auto* choice = new ChoiceButton(ChoiceButton::Kind::radio, label(value), box);
        connect(choice, &ChoiceButton::clicked, this, [this, value] {
            m_listing.orderChoice = value;
            syncFromListing();
        });
        m_orderButtons << choice;
        row->addWidget(choice);
    }
    return box;
}

// Brings one group of check boxes in line with its list. Buttons are replaced only when the count
// differs: 3 buttons and 5 items mean all 3 are deleted and 5 are made, while 5 and 5 keep the
// buttons and just refresh text and tick.
void FilterPanel::rebuildTerms(bool genres)
{
    QList<ChoiceButton*>& buttons = genres ? m_genreButtons : m_countryButtons;
    QVBoxLayout* rows = genres ? m_genreRows : m_countryRows;
    const QList<FilterItemModel>& items = genres ? m_listing.genreItems : m_listing.countryItems;
    if (buttons.size() != items.size()) {
        // A deleted widget drops out of its layout by itself, so `rows` needs no separate
        // clean-up.
        qDeleteAll(buttons);
        buttons.clear();
        for (int i = 0; i < items.size(); ++i) {
            auto* choice = new ChoiceButton(ChoiceButton::Kind::checkBox, items.at(i).name.value_or(QString()));
            // Captures the index and not a reference to the item, because receiveTerms replaces
            // the whole list. The list is looked up again at each toggle, and the bounds check
            // covers a list that has become shorter than the row of buttons.
            connect(choice, &ChoiceButton::toggled, this, [this, genres, i](bool ticked) {
                QList<FilterItemModel>& list = genres ? m_listing.genreItems : m_listing.countryItems;
                if (i < list.size())
                    list[i].isSelected = ticked;
            });
            buttons << choice;
            rows->addWidget(choice);
        }
    }
    // Both lists have the same length by now. When setChecked changes a state it emits `toggled`,
    // whose handler writes back the value just read from the item.
    for (int i = 0; i < items.size(); ++i) {
        buttons[i]->setText(items.at(i).name.value_or(QString()));
        buttons[i]->setChecked(items.at(i).isSelected);
    }
}

// Copies from the listing to the widgets. An empty orderChoice equals no entry, so each order
// button is then set to unchecked.
void FilterPanel::syncFromListing()
{
    rebuildTerms(true);
    rebuildTerms(false);
    for (int i = 0; i < m_dubbleButtons.size(); ++i)
        m_dubbleButtons[i]->setChecked(m_listing.dubbleChoice == dubbleOrder[i]);
    for (int i = 0; i < m_orderButtons.size(); ++i)
        m_orderButtons[i]->setChecked(m_listing.orderChoice == orderOrder[i]);
    m_years->setValues(m_listing.years);
}

void FilterPanel::paintEvent(QPaintEvent*)
{
    // Painted on the panel itself, behind the transparent scroll area, so the rounded corners stay
    // in place while the content moves.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(rect(), boxRadius), AppColors::grey3A);
}

} // namespace tavora::home
