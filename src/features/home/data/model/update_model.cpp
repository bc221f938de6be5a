/*
 * Converts the update notice and its buttons between JSON and structs. UpdateModel reads its own
 * texts and leaves each button to ButtonData, in both directions. Nothing is interpreted on the
 * way: versions, colours and addresses stay text.
 */
#include "features/home/data/model/update_model.h"

#include "core/json/json_fields.h"

using namespace tavora::json;

namespace tavora::home {

using namespace jsonio;

ButtonData ButtonData::fromJson(const Json& j)
{
    requireObject(j, "ButtonData");
    ButtonData b;
    b.label = text(at(j, "label"));
    b.link = text(at(j, "link"));
    // The text is not checked as a colour here, so code that paints the button must cope with an
    // absent or malformed value.
    b.textColor = text(at(j, "textColor"));
    b.backgroundColor = text(at(j, "backgroundColor"));
    return b;
}

Json ButtonData::toJson() const
{
    Json j = Json::object();
    j["label"] = put(label);
    j["link"] = put(link);
    j["textColor"] = put(textColor);
    j["backgroundColor"] = put(backgroundColor);
    return j;
}

UpdateModel UpdateModel::fromJson(const Json& j)
{
    requireObject(j, "UpdateModel");
    UpdateModel u;
    u.image = text(at(j, "image"));
    u.title = text(at(j, "title"));
    u.description = text(at(j, "description"));
    // Buttons keep the order in which they were sent.
    u.buttons = list<ButtonData>(at(j, "buttons"));
    // Kept as text and not compared here; a plain string comparison would put "1.10" before "1.9",
    // so callers need to compare versions by their numeric parts.
    u.new_version = text(at(j, "new_version"));
    u.min_version = text(at(j, "min_version"));
    u.telegram_support = text(at(j, "telegram_support"));
    u.whatsapp_support = text(at(j, "whatsapp_support"));
    u.telegram_address = text(at(j, "telegram_address"));
    u.instagram_address = text(at(j, "instagram_address"));
    return u;
}

Json UpdateModel::toJson() const
{
    Json j = Json::object();
    j["image"] = put(image);
    j["title"] = put(title);
    j["description"] = put(description);
    j["buttons"] = put(buttons);
    j["new_version"] = put(new_version);
    j["min_version"] = put(min_version);
    j["telegram_support"] = put(telegram_support);
    j["whatsapp_support"] = put(whatsapp_support);
    j["telegram_address"] = put(telegram_address);
    j["instagram_address"] = put(instagram_address);
    return j;
}

} // namespace tavora::home
