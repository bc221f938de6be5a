#include "core/json/answer_bounds.h"
#include "core/network/http_handler.h"

using namespace tavora::json;

namespace tavora::net {

// Kept apart from the gateway's coroutines so that the answer decoding can be built and
// fuzzed on its own (clang 14 cannot instrument the coroutine code).

nlohmann::ordered_json decodeResponseBody(const QByteArray& bytes, const QString& contentType)
{
    if (bytes.isEmpty())
        return nullptr;
    if (contentType.isEmpty() || contentType.contains(QLatin1String("json"), Qt::CaseInsensitive)) {
        // Too large or nested too deep: AnswerRefused, before any tree is built.
        if (auto decoded = jsonio::parseBounded(bytes))
            return std::move(*decoded);
    }
    return QString::fromUtf8(bytes).toStdString();
}

} // namespace tavora::net
