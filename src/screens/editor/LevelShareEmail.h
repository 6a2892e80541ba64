#pragma once

#include "lang/String.h"

namespace UI
{

// The message that carries a shared own level by e-mail: which level addresses may go into it, the
// body template of the player's language and the body made of it with the level's two links.
class LevelShareEmail
{
public:
    // The level server's addresses of 1 to 127 characters: "http://" on the configured server's host
    // and port, then a path of letters, digits, "/", "_" and "-" only, so that neither link can lead
    // elsewhere nor break out of the message's markup.
    static bool IsUsableAddress(const lang::String& address);
    // "Common/EmailLevelShareBodyAndroid{0}.html" with the language code from its third character on,
    // lower-cased: "_en" for "en_EN".
    static lang::String TemplateName(const lang::String& language);
    // The deciphered template of the language, else the English one; false when neither can be read.
    static bool ReadTemplate(const lang::String& language, lang::String& text);
    // The text made HTML, so that a typed title cannot add markup to the message.
    static lang::String EscapeHtml(const lang::String& text);
    // The template formatted with the app link ("svemo" in place of "http", ".plist" appended), the
    // escaped title and the web page of the level on the server's host and port.
    static lang::String Body(const lang::String& templateText, const lang::String& address,
                             const lang::String& title);
};

} // namespace UI
