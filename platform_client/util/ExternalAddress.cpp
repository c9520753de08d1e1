/*
 * Decides by prefix and character checks whether an address may go to the browser, without parsing
 * it fully. Open relies on MayOpen, which accepts what IsHttps accepts and then tries the store
 * schemes. Nothing is normalised: an accepted address is passed on exactly as given.
 */
#include "platform_client/util/ExternalAddress.h"

#include <cctype>

#include "engine/diag/Debug.h"
#include "engine/platform/Application.h"

namespace KorrinSDK {
namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool HasControlOrSpace(std::string_view url) {
    for (char c : url) {
        // The cast keeps bytes above 0x7F from counting as negative, so UTF-8 text is not taken
        // for control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return true;
    }
    return false;
}

}  // namespace

bool ExternalAddress::IsHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (!StartsWithNoCase(url, scheme) || HasControlOrSpace(url)) return false;
    const std::string_view rest = url.substr(scheme.size());
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

bool ExternalAddress::MayOpen(std::string_view url) {
    if (IsHttps(url)) return true;
    if (HasControlOrSpace(url)) return false;
    for (std::string_view store : {"market:", "itms-apps:", "itms-appss:"}) {
        // A bare "market:" is refused; something must follow the colon.
        if (StartsWithNoCase(url, store) && url.size() > store.size()) return true;
    }
    return false;
}

bool ExternalAddress::Open(const std::string& url) {
    if (!MayOpen(url)) {
        engine::Debug::LogError("refused to open an address that is neither https nor a store link: " + Redacted(url));
        return false;
    }
    engine::Application::OpenURL(url);
    return true;
}

std::string ExternalAddress::Redacted(std::string_view url) {
    return std::string(url.substr(0, url.find_first_of("?#")));
}

}  // namespace KorrinSDK
