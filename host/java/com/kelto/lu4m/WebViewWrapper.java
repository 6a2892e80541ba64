package com.kelto.lu4m;

import com.kelto.lu4m.desktop.HostLog;
import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.URL;
import java.net.URLConnection;
import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The news web view. The desktop renders no page: it fetches it, keeps its text so that a script
 * asking for the page title gets an answer, and reports the load back to the library with the page's
 * title. With nothing drawn, show and hide have nothing to change, and no link can be clicked.
 */
public final class WebViewWrapper {
    private static final int TIMEOUT_MILLIS = 5000;
    private static final Pattern TITLE =
            Pattern.compile("<title[^>]*>(.*?)</title\\s*>", Pattern.CASE_INSENSITIVE | Pattern.DOTALL);
    private static final Pattern CHARSET = Pattern.compile("charset=\"?([^\";\\s]+)", Pattern.CASE_INSENSITIVE);

    private final long nativeWebView;
    // Guards every field below and every callback: once destroy() returns the native view may be gone.
    private final Object lock = new Object();
    private boolean destroyed;
    private String lastUrl;
    private String pageText = "";
    private int loadCount;

    public WebViewWrapper(int x, int y, int width, int height, long nativeWebView) {
        this.nativeWebView = nativeWebView;
        HostLog.record("WebViewWrapper.<init> " + x + " " + y + " " + width + " " + height);
    }

    public native void urlLoadedCallback(long nativeWebView, boolean ok, String url);

    public native int linkClickedCallback(long nativeWebView, String url);

    public native void callLuaFunction(long nativeWebView, String call);

    public void destroy() {
        HostLog.record("WebViewWrapper.destroy");
        synchronized (lock) {
            destroyed = true;
        }
    }

    public void loadUrl(String url) {
        HostLog.record("WebViewWrapper.loadUrl " + url);
        startLoad(url);
    }

    public void reload() {
        HostLog.record("WebViewWrapper.reload");
        String url;
        synchronized (lock) {
            url = lastUrl;
        }
        if (url != null) {
            startLoad(url);
        }
    }

    public void show() {
        HostLog.record("WebViewWrapper.show");
    }

    public void hide() {
        HostLog.record("WebViewWrapper.hide");
    }

    /** Answers only the one question a page without a browser can answer: its title. */
    public String executeJavaScript(String script) {
        HostLog.record("WebViewWrapper.executeJavaScript " + script);
        if (script == null || !script.contains("document.title")) {
            return "";
        }
        synchronized (lock) {
            return titleOf(pageText);
        }
    }

    public void asyncExecuteJavaScript(String script) {
        HostLog.record("WebViewWrapper.asyncExecuteJavaScript " + script);
    }

    private void startLoad(String url) {
        int load;
        synchronized (lock) {
            if (destroyed) {
                return;
            }
            lastUrl = url;
            load = ++loadCount;
        }
        Thread fetcher = new Thread(() -> finishLoad(load, url, fetch(url)), "lu4m-webview-fetch");
        fetcher.setDaemon(true);
        fetcher.start();
    }

    private void finishLoad(int load, String url, String text) {
        synchronized (lock) {
            if (destroyed) {
                return;
            }
            // A later load owns the page; this one still reports its own outcome.
            if (load == loadCount) {
                pageText = text == null ? "" : text;
            }
            // The text reported is the loaded page's title, which the game checks; a failed load reports
            // its address.
            urlLoadedCallback(nativeWebView, text != null, text != null ? titleOf(text) : url);
        }
    }

    /** The page text when the server answered 200, else null. */
    private static String fetch(String url) {
        try {
            URLConnection connection = new URL(url).openConnection();
            if (!(connection instanceof HttpURLConnection)) {
                return null;
            }
            HttpURLConnection http = (HttpURLConnection) connection;
            http.setConnectTimeout(TIMEOUT_MILLIS);
            http.setReadTimeout(TIMEOUT_MILLIS);
            try {
                if (http.getResponseCode() != HttpURLConnection.HTTP_OK) {
                    return null;
                }
                try (InputStream body = http.getInputStream()) {
                    return new String(body.readAllBytes(), charsetOf(http.getContentType()));
                }
            } finally {
                http.disconnect();
            }
        } catch (IOException | IllegalArgumentException e) {
            // A page that cannot be fetched is a failed load, which the library is told about.
            return null;
        }
    }

    private static Charset charsetOf(String contentType) {
        if (contentType != null) {
            Matcher m = CHARSET.matcher(contentType);
            if (m.find() && Charset.isSupported(m.group(1))) {
                return Charset.forName(m.group(1));
            }
        }
        return StandardCharsets.UTF_8;
    }

    /** The title as a browser reports it: entities decoded, white space collapsed. */
    static String titleOf(String page) {
        Matcher m = TITLE.matcher(page);
        if (!m.find()) {
            return "";
        }
        String title = m.group(1).replaceAll("\\s+", " ").trim();
        return decodeEntities(title);
    }

    private static String decodeEntities(String text) {
        Matcher m = Pattern.compile("&(#[0-9]+|#[xX][0-9a-fA-F]+|amp|lt|gt|quot|apos);").matcher(text);
        StringBuilder out = new StringBuilder();
        while (m.find()) {
            String entity = m.group(1);
            String decoded = switch (entity) {
                case "amp" -> "&";
                case "lt" -> "<";
                case "gt" -> ">";
                case "quot" -> "\"";
                case "apos" -> "'";
                default -> codePointOf(entity);
            };
            m.appendReplacement(out, Matcher.quoteReplacement(decoded));
        }
        m.appendTail(out);
        return out.toString();
    }

    private static String codePointOf(String numericEntity) {
        boolean hex = numericEntity.length() > 1 && (numericEntity.charAt(1) == 'x' || numericEntity.charAt(1) == 'X');
        try {
            int cp = Integer.parseInt(numericEntity.substring(hex ? 2 : 1), hex ? 16 : 10);
            return Character.isValidCodePoint(cp) ? new String(Character.toChars(cp)) : "&" + numericEntity + ";";
        } catch (NumberFormatException e) {
            // Too many digits for any code point: left as written, as a browser would show it.
            return "&" + numericEntity + ";";
        }
    }
}
