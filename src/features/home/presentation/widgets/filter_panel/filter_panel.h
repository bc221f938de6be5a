#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace tavora::widgets {
class AppButton;
}

namespace tavora::home {

class ChoiceButton;
class FilteredListing;
class FoldGroup;
class YearRangeSlider;

// The filter panel of the listing and search pages, in a box in grey3A with corners of radius
// 15 that scrolls as a whole: the search box, then (on the search page) the tabs, the heading
// "فیلتر ها" with the link "حذف فیلتر ها", five foldable groups (genres, countries, dubbing,
// years, order) and the button "اعمال فیلتر". Choices are written into the listing's fields
// at once but change the query only when the button is pressed; only the search box acts by
// itself (after a second without typing).
class FilterPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxRadius = 15;

    FilterPanel(FilteredListing& listing, QWidget* underSearch, QWidget* parent = nullptr);

    // Shows the listing's current choices (after the lists arrive, and after clearing).
    void syncFromListing();

    [[nodiscard]] QList<FoldGroup*> groups() const { return m_groups; }
    [[nodiscard]] FoldGroup* group(int index) const { return m_groups.value(index); }
    [[nodiscard]] QList<ChoiceButton*> genreButtons() const { return m_genreButtons; }
    [[nodiscard]] QList<ChoiceButton*> countryButtons() const { return m_countryButtons; }
    [[nodiscard]] QList<ChoiceButton*> dubbleButtons() const { return m_dubbleButtons; }
    [[nodiscard]] QList<ChoiceButton*> orderButtons() const { return m_orderButtons; }
    [[nodiscard]] YearRangeSlider* yearSlider() const { return m_years; }
    [[nodiscard]] widgets::AppButton* applyButton() const { return m_apply; }
    [[nodiscard]] QLabel* clearLink() const { return m_clear; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* heading();
    QWidget* termGroupContent(QVBoxLayout*& rows);
    QWidget* dubbleContent();
    QWidget* yearContent();
    QWidget* orderContent();
    void rebuildTerms(bool genres);

    FilteredListing& m_listing;
    QScrollArea* m_scroll = nullptr;
    QList<FoldGroup*> m_groups;
    QVBoxLayout* m_genreRows = nullptr;
    QVBoxLayout* m_countryRows = nullptr;
    QList<ChoiceButton*> m_genreButtons;
    QList<ChoiceButton*> m_countryButtons;
    QList<ChoiceButton*> m_dubbleButtons;
    QList<ChoiceButton*> m_orderButtons;
    YearRangeSlider* m_years = nullptr;
    widgets::AppButton* m_apply = nullptr;
    QLabel* m_clear = nullptr;
};

} // namespace tavora::home
