package android.os;

/** Device build information, read by the library from these static fields. */
public final class Build {
    public static final String MANUFACTURER = System.getProperty("lu4m.build.manufacturer", "Desktop");
    public static final String MODEL = System.getProperty("lu4m.build.model", System.getProperty("os.name"));

    private Build() {
    }

    /** Operating system version of the device. */
    public static final class VERSION {
        public static final String RELEASE = System.getProperty("os.version");

        private VERSION() {
        }
    }
}
