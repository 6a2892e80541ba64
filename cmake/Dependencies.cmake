# Third-party libraries: Debian packages found through pkg-config, Box2D from our own build.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(CJSON REQUIRED IMPORTED_TARGET libcjson)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLES1 REQUIRED IMPORTED_TARGET glesv1_cm)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The asset build renders the bitmap fonts from the system's faces, found through fontconfig.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

# The stock Box2D package must not be picked up: only the patched build in the project prefix.
set(LU4M_PREFIX ${CMAKE_SOURCE_DIR}/third_party/prefix CACHE PATH "Where tools/setup.sh installs Box2D")
find_package(box2d 2.4.1 EXACT REQUIRED CONFIG PATHS ${LU4M_PREFIX} NO_DEFAULT_PATH)

set(JAVA_HOME_HINT /usr/lib/jvm/java-17-openjdk-amd64)
if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS ${JAVA_HOME_HINT})
  set(JAVA_HOME ${JAVA_HOME_HINT})
endif()
find_package(Java 17 REQUIRED COMPONENTS Development)
find_package(JNI 17 REQUIRED)
include(UseJava)

# JNI headers only; the library never links the JVM, the host loads it into one.
add_library(lu4m_jni_headers INTERFACE)
target_include_directories(lu4m_jni_headers SYSTEM INTERFACE ${JNI_INCLUDE_DIRS})

if(LU4M_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(LU4M_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
