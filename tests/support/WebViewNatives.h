#pragma once

#include "EntryLayer.h"
#include "Jvm.h"

namespace test
{

// Binds the host's web view class to the library's callbacks, as loading the library binds it. Only for
// test binaries that link the entry layer.
inline void bindWebViewNatives()
{
    const JNINativeMethod natives[] = {
        {const_cast<char*>("urlLoadedCallback"), const_cast<char*>("(JZLjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_kelto_lu4m_WebViewWrapper_urlLoadedCallback)},
        {const_cast<char*>("linkClickedCallback"), const_cast<char*>("(JLjava/lang/String;)I"),
         reinterpret_cast<void*>(&Java_com_kelto_lu4m_WebViewWrapper_linkClickedCallback)},
        {const_cast<char*>("callLuaFunction"), const_cast<char*>("(JLjava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_kelto_lu4m_WebViewWrapper_callLuaFunction)}};
    Jvm::registerNatives("com/kelto/lu4m/WebViewWrapper", natives, 3);
}

} // namespace test
