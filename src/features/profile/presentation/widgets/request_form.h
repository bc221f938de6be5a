#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace tavora::widgets {
class AppButton;
class InputBox;
} // namespace tavora::widgets

namespace tavora::profile {

// The new-request form: the question "درخواست فیلم داری یا سریال؟" with an arrow that leaves
// the form, a divider, the two type buttons ("فیلم", "سریال", the chosen one yellow), the
// English name, Persian name and year inputs, and the yellow "ارسال درخواست" button with its
// spinner. It only shows; the page owns what the taps do.
class RequestForm : public QWidget {
    Q_OBJECT
public:
    explicit RequestForm(QWidget* parent = nullptr);

    std::function<void()> onBack;
    std::function<void(bool film)> onSelectType;
    std::function<void()> onSend;

    // The chosen type and whether a request is on its way.
    void setFilm(bool film);
    void setSending(bool sending);
    // The form's width; the type buttons share it.
    void setFormWidth(int width);

    [[nodiscard]] widgets::InputBox* nameEnInput() const { return m_nameEn; }
    [[nodiscard]] widgets::InputBox* nameFaInput() const { return m_nameFa; }
    [[nodiscard]] widgets::InputBox* yearInput() const { return m_year; }
    [[nodiscard]] widgets::AppButton* backButton() const { return m_back; }
    [[nodiscard]] widgets::AppButton* filmButton() const { return m_film; }
    [[nodiscard]] widgets::AppButton* seriesButton() const { return m_series; }
    [[nodiscard]] widgets::AppButton* sendButton() const { return m_send; }

private:
    widgets::AppButton* m_back = nullptr;
    widgets::AppButton* m_film = nullptr;
    widgets::AppButton* m_series = nullptr;
    widgets::InputBox* m_nameEn = nullptr;
    widgets::InputBox* m_nameFa = nullptr;
    widgets::InputBox* m_year = nullptr;
    widgets::AppButton* m_send = nullptr;
};

} // namespace tavora::profile
