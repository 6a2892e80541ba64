/*
 * Turns the address of an uploaded level into an HTML message. IsUsableAddress has to accept the
 * address before Body gets it, because Body cuts it at fixed places and passes it on unescaped.
 * ReadTemplate supplies the text that Body formats with two links and the escaped title. The
 * configured server's host serves both the address check and the web link, so the two agree.
 */
#include "screens/editor/LevelShareEmail.h"

#include "crypto/KeyStore.h"
#include "io/FileInputStream.h"
#include "lang/AESUtil.h"
#include "lang/Array.h"
#include "lang/Format.h"
#include "lang/Throwable.h"
#include "world/progress/AppConfig.h"
#include "world/progress/SerializationUtils.h"

#include <cstring>

namespace UI
{

namespace
{

const char* const Scheme = "http://";
const char* const AppScheme = "svemo";
const int MaxAddressLength = 127;
// Far above any message template.
const int MaxTemplateBytes = 1 << 16;

bool IsPathCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '_' || c == '-';
}

// The server's "host:port" of its configured base address.
lang::String ServerHost()
{
    // Stays empty when the configured address has another scheme, and IsUsableAddress then refuses
    // every address.
    lang::String host;
    if (zq::AppConfig::Server.startsWith(Scheme))
    {
        host.assign(zq::AppConfig::Server, static_cast<int>(std::strlen(Scheme)));
    }
    return host;
}

bool ReadDeciphered(const lang::String& path, lang::String& text)
{
    try
    {
        io::FileInputStream stream(path);
        const int size = stream.available();
        if (size <= 0 || size > MaxTemplateBytes)
        {
            return false;
        }
        lang::Array<unsigned char> bytes;
        bytes.resize(size);
        int done = 0;
        // One read may return fewer bytes than asked for, so it repeats until the size is reached;
        // an early end counts as unreadable.
        while (done < size)
        {
            const int count = stream.read(bytes.data() + done, size - done);
            if (count <= 0)
            {
                return false;
            }
            done += count;
        }
        lang::Array<unsigned char> plain;
        // A template that does not decipher gives an empty body; the message still goes.
        if (!lang::AESUtil(lang::AESUtil::KEY_LENGTH_256)
                 .decrypt(crypto::KeyStore::getFileKey(), bytes, plain))
        {
            plain.clear();
        }
        text.assign(reinterpret_cast<const char*>(plain.data()), plain.size());
        // True even when the text did not decipher, so ReadTemplate turns to English only when the
        // file itself could not be read.
        return true;
    }
    catch (const lang::Throwable&)
    {
        return false;
    }
}

} // namespace

bool LevelShareEmail::IsUsableAddress(const lang::String& address)
{
    const lang::String host = ServerHost();
    if (host.length() == 0 || address.length() < 1 || address.length() > MaxAddressLength)
    {
        return false;
    }
    const lang::String base = lang::String(Scheme) + host + "/";
    if (!address.startsWith(base) || address.length() == base.length())
    {
        return false;
    }
    // Dots and percent signs fail here as well, so the path can hold neither ".." nor an escaped
    // character.
    for (int i = base.length(); i < address.length(); ++i)
    {
        if (!IsPathCharacter(address.charAt(i)))
        {
            return false;
        }
    }
    return true;
}

lang::String LevelShareEmail::TemplateName(const lang::String& language)
{
    lang::String code;
    // "en_EN" leaves "_EN", lower-cased below; a code of two letters or fewer leaves nothing, and
    // the file name then has no suffix.
    if (language.length() > 2)
    {
        code.assign(language, 2);
    }
    return lang::Format("Common/EmailLevelShareBodyAndroid{0}.html", code.toLowerCase()).format();
}

bool LevelShareEmail::ReadTemplate(const lang::String& language, lang::String& text)
{
    return ReadDeciphered(zq::SerializationUtils::AllocPathFromBundle(TemplateName(language)), text) ||
           ReadDeciphered(zq::SerializationUtils::AllocPathFromBundle(TemplateName("en_EN")), text);
}

lang::String LevelShareEmail::EscapeHtml(const lang::String& text)
{
    lang::String escaped;
    for (int i = 0; i < text.length(); ++i)
    {
        const char c = text.charAt(i);
        // Each source character is looked at once, so the ampersand of an entity already written
        // is not escaped again.
        const char* const entity = c == '&'    ? "&amp;"
                                   : c == '<'  ? "&lt;"
                                   : c == '>'  ? "&gt;"
                                   : c == '"'  ? "&quot;"
                                   : c == '\'' ? "&#39;"
                                               : nullptr;
        if (entity != nullptr)
        {
            escaped.append(entity, static_cast<int>(std::strlen(entity)));
        }
        else
        {
            escaped.append(1, c);
        }
    }
    return escaped;
}

lang::String LevelShareEmail::Body(const lang::String& templateText, const lang::String& address,
                                   const lang::String& title)
{
    // The address is "http..."; the app's scheme takes the place of those four letters.
    lang::String appLink(AppScheme);
    appLink.append(address, 4);
    appLink.append(".plist", 6);
    const int slash = address.lastIndexOf("/", address.length() - 1);
    lang::String uuid;
    uuid.assign(address, slash + 1);
    const lang::String webLink =
        lang::Format("{0}://{1}/info.php?uuid={2}", "http", ServerHost(), uuid).format();
    return lang::Format(templateText, appLink, EscapeHtml(title), webLink).format();
}

} // namespace UI
