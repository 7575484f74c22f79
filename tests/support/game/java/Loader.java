package standin;

/** Stands in for a mod loader: it lies in a JAR of its own, and hands over to the game. */
public final class Loader {
    public static void main(String[] arguments) throws ReflectiveOperationException {
        System.out.println("loader: started");
        Class.forName("standin.Game").getMethod("main", String[].class).invoke(null, (Object) arguments);
    }
}
