package standin;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.PrintStream;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.time.LocalDate;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.Arrays;
import java.util.stream.Stream;
import java.util.zip.GZIPOutputStream;

/**
 * Stands in for the game: says how it was started, then echoes its console until told "exit" or "exit N".
 * With the argument "--exit" it does not wait for that. Told "fail", it dies of an exception deep in its calls,
 * whose trace goes to its standard error. Told "log TEXT", it adds the line to its log, logs/latest.log, which,
 * as the game does, it archives when it starts again.
 */
public final class Game {
    public static void main(String[] arguments) throws IOException {
        PrintStream out = new PrintStream(new FileOutputStream(FileDescriptor.out), true, "UTF-8");
        File directory = new File("").getAbsoluteFile();

        for (String argument : arguments)
            out.println("argument: " + argument);
        for (String entry : System.getProperty("java.class.path").split(File.pathSeparator))
            out.println("classpath: " + entry);
        System.getProperties().forEach((name, value) -> {
            if (name.toString().matches("(standin|log4j|minecraft)\\..*|java\\.library\\.path"))
                out.println("property: " + name + "=" + value);
        });
        System.getenv().forEach((name, value) -> {
            if (name.startsWith("STAND_IN_"))
                out.println("environment: " + name + "=" + value);
        });
        for (String option : ManagementFactory.getRuntimeMXBean().getInputArguments())
            if (option.startsWith("-Xms") || option.startsWith("-Xmx"))
                out.println("memory: " + option);
        out.println("directory: " + directory);
        Path logs = gameDir(arguments, directory).toPath().resolve("logs");
        archiveLastLog(logs);
        reportResources(out, arguments, directory);
        out.println("ready");
        if (Arrays.asList(arguments).contains("--exit"))
            return;

        exitWhenRemoved(directory);
        BufferedReader console = new BufferedReader(new InputStreamReader(System.in, "UTF-8"));
        for (String line; (line = console.readLine()) != null;) {
            out.println("echo: " + line);
            if (line.equals("fail"))
                failDeeply(40);
            if (line.startsWith("log ")) {
                Files.createDirectories(logs);
                Files.write(logs.resolve("latest.log"), (line.substring(4) + "\n").getBytes(StandardCharsets.UTF_8),
                            StandardOpenOption.CREATE, StandardOpenOption.APPEND);
            }
            if (line.matches("exit( \\d+)?"))
                System.exit(line.equals("exit") ? 0 : Integer.parseInt(line.substring(5)));
        }
    }

    private static void failDeeply(int depth) {
        if (depth > 0)
            failDeeply(depth - 1);
        throw new IllegalStateException("told to fail");
    }

    private static File gameDir(String[] arguments, File directory) {
        int option = Arrays.asList(arguments).indexOf("--gameDir");
        return option >= 0 && option + 1 < arguments.length ? new File(arguments[option + 1]) : directory;
    }

    /** The last run's log, compressed under the day's date and the first number free. */
    private static void archiveLastLog(Path logs) throws IOException {
        Path last = logs.resolve("latest.log");
        if (!Files.isRegularFile(last))
            return;
        Path archive;
        for (int number = 1;; ++number) {
            archive = logs.resolve(LocalDate.now() + "-" + number + ".log.gz");
            if (!Files.exists(archive))
                break;
        }
        try (OutputStream packed = new GZIPOutputStream(Files.newOutputStream(archive))) {
            Files.copy(last, packed);
        }
        Files.delete(last);
    }

    /** Where versions before 1.6 read their sounds from: each file as "resource: NAME SHA1". */
    private static void reportResources(PrintStream out, String[] arguments, File directory) throws IOException {
        Path resources = gameDir(arguments, directory).toPath().resolve("resources");
        if (!Files.isDirectory(resources))
            return;
        try (Stream<Path> files = Files.walk(resources)) {
            for (Path file : (Iterable<Path>) files.filter(Files::isRegularFile).sorted()::iterator)
                out.println("resource: " + resources.relativize(file).toString().replace(File.separatorChar, '/')
                            + " " + sha1(Files.readAllBytes(file)));
        }
    }

    private static String sha1(byte[] bytes) {
        try {
            StringBuilder text = new StringBuilder();
            for (byte b : MessageDigest.getInstance("SHA-1").digest(bytes))
                text.append(String.format("%02x", b));
            return text.toString();
        } catch (NoSuchAlgorithmException impossible) {
            throw new IllegalStateException(impossible);
        }
    }

    /** Games outlive their launcher; this keeps one from outliving its test's temporary folder. */
    private static void exitWhenRemoved(File directory) {
        Thread watcher = new Thread(() -> {
            try {
                while (directory.exists())
                    Thread.sleep(100);
                System.exit(1);
            } catch (InterruptedException interrupted) {
                Thread.currentThread().interrupt();
            }
        });
        watcher.setDaemon(true);
        watcher.start();
    }
}
