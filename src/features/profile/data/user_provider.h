#pragma once

#include "features/profile/data/model/user_model.h"

#include <QObject>

#include <optional>

namespace tavora::profile {

// The signed-in user; absent while nobody is signed in. Only the profile repository's
// user fetch writes it.
class UserProvider : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] const std::optional<UserModel>& data() const { return m_data; }
    void setData(UserModel value)
    {
        m_data = std::move(value);
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    std::optional<UserModel> m_data;
};

} // namespace tavora::profile
