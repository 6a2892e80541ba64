/*
 * Checks the exception classes below lang::Throwable, the lang::Format message they carry and the
 * helpers that throw them. A numbered placeholder takes the argument at that index, so {0} is
 * replaced by the first. Tests read the finished text through getMessage().format() or from
 * captured standard output.
 */
#include "lang/Throwable.h"
#include "io/DataCorruptedException.h"
#include "io/FileNotFoundException.h"
#include "io/IOException.h"
#include "lang/Exception.h"
#include "lang/FormatException.h"
#include "lang/OutOfMemoryException.h"
#include "lang/ThreadInterruptedException.h"

#include "engine/core/lang/StringPrinter.h"

#include <gtest/gtest.h>

using lang::Format;
using lang::String;

TEST(Throwable, PrintsItsMessageToStandardOutput)
{
    const io::IOException error(Format(String("Failed to open {0}"), "Data/level.plist"));
    // Capturing has to start before the call, because only output written from here on is
    // collected.
    testing::internal::CaptureStdout();
    error.showExceptionDialog();
    EXPECT_EQ("EXCEPTION: Failed to open Data/level.plist\n", testing::internal::GetCapturedStdout());
}

TEST(Throwable, IsCaughtThroughEveryBase)
{
    const Format message(String("Failed to open {0}"), "x");
    // EXPECT_THROW also accepts types derived from the one it names, so naming a base proves the
    // inheritance.
    EXPECT_THROW(lang::throwError(io::IOException(message)), lang::Exception);
    EXPECT_THROW(lang::throwError(io::IOException(message)), lang::Throwable);
    // Naming the type lets a Format be passed in place of a finished exception.
    EXPECT_THROW(lang::throwError<io::IOException>(message), io::IOException);
    EXPECT_THROW(lang::throwError(io::FileNotFoundException(message)), io::IOException);
    EXPECT_THROW(lang::throwError(io::DataCorruptedException(message)), io::IOException);
    EXPECT_THROW(lang::throwError(lang::FormatException(message)), lang::Exception);
    EXPECT_THROW(lang::throwError(lang::ThreadInterruptedException(message)), lang::Exception);
    try
    {
        lang::throwError(io::FileNotFoundException(message));
    }
    catch (const lang::Throwable& e)
    {
        // The catch takes a reference to the base, so the object is not sliced and still has its
        // message.
        EXPECT_EQ(String("Failed to open x"), e.getMessage().format());
    }
}

TEST(Throwable, FailsToBuildWithAMalformedMessage)
{
    // The placeholder {1} asks for a second argument where only one is given. The error appears
    // while the exception is being built, not later when its message is read.
    EXPECT_THROW(lang::Exception(Format(String("Failed at {1}"), "only")), lang::FormatException);
}

TEST(Throwable, RunsOutOfMemoryWithAnEmptyMessage)
{
    try
    {
        lang::throw_OutOfMemoryException();
    }
    catch (const lang::OutOfMemoryException& e)
    {
        EXPECT_EQ(String(""), e.getMessage().format());
        EXPECT_EQ(0, e.getMessage().arguments());
    }
}
