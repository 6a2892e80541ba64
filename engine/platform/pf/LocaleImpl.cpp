/*
 * Asks java.util.Locale for its default and returns that locale's toString() text as the list's
 * single entry, without splitting language from country.
 */
#include "pf/LocaleImpl.h"

#include "jni/JavaObject.h"

namespace pf
{

lang::Array<lang::String> LocaleImpl::getPreferedLanguages() const
{
    const jni::JavaObject locale = jni::JavaObject::findClass("java/util/Locale")
                                       .callStaticObjectMethod("getDefault", "()Ljava/util/Locale;");
    lang::Array<lang::String> languages;
    languages.add(locale.callObjectMethod("toString", "()Ljava/lang/String;").text());
    return languages;
}

} // namespace pf
