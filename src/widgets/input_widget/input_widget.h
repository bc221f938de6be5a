#pragma once

#include "core/style/app_styles.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace tavora::widgets {

struct InputParams {
    QString hint;
    QColor fillColor;
    int height = style::AppSizes::inputHeight;
    bool isBorder = true;
    bool isReadOnly = false;
    std::function<void(const QString&)> onChange;
    // Where the text sits vertically (centred when none).
    std::optional<Qt::Alignment> textAlignVertical;
};

// A single text field in a rounded box: typed text regular 16 white with letter spacing 1,
// the hint regular 14 in white 60 % (shown while the field is empty), inner margins 16, and an
// outline of radius 12 in grey70 (or none), the same whether focused or not. The box is the
// "controller" of the text: read and write it through text()/setText() or field().
class InputBox : public QWidget {
    Q_OBJECT
public:
    explicit InputBox(InputParams params, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QString text() const;
    void setText(const QString& text);
    QString hint() const { return m_params.hint; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect fieldRect() const;

    InputParams m_params;
    QLineEdit* m_field = nullptr;
};

// The shared text input of every form.
struct InputWidget {
    static InputBox* input(InputParams params, QWidget* parent = nullptr);
};

} // namespace tavora::widgets
