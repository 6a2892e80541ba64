package android.content;

/** The application context the analytics calls carry; on the desktop it holds nothing. */
public class Context {
}
