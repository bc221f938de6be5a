#pragma once

#include <QWidget>

#include <functional>

class AppButton;
class InputBox;
class QLabel;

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

    [[nodiscard]] InputBox* nameEnInput() const { return m_nameEn; }
    [[nodiscard]] InputBox* nameFaInput() const { return m_nameFa; }
    [[nodiscard]] InputBox* yearInput() const { return m_year; }
    [[nodiscard]] AppButton* backButton() const { return m_back; }
    [[nodiscard]] AppButton* filmButton() const { return m_film; }
    [[nodiscard]] AppButton* seriesButton() const { return m_series; }
    [[nodiscard]] AppButton* sendButton() const { return m_send; }

private:
    AppButton* m_back = nullptr;
    AppButton* m_film = nullptr;
    AppButton* m_series = nullptr;
    InputBox* m_nameEn = nullptr;
    InputBox* m_nameFa = nullptr;
    InputBox* m_year = nullptr;
    AppButton* m_send = nullptr;
};
