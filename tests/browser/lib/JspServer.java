// Serves one folder as a web application through Tomcat's Jasper, so JSP
// pages are compiled and run as a server would. Prints "port <n>" once it
// listens on 127.0.0.1. Usage: java JspServer <folder> <work folder>
import java.io.File;
import org.apache.catalina.Context;
import org.apache.catalina.connector.Connector;
import org.apache.catalina.startup.Tomcat;
import org.apache.tomcat.util.scan.StandardJarScanner;

public class JspServer {
    public static void main(String[] args) throws Exception {
        Tomcat tomcat = new Tomcat();
        tomcat.setBaseDir(new File(args[1]).getAbsolutePath());
        Connector connector = new Connector();
        connector.setPort(0);
        connector.setProperty("address", "127.0.0.1");
        tomcat.setConnector(connector);
        Context context = tomcat.addWebapp("", new File(args[0]).getAbsolutePath());
        // Nothing on the class path holds tag libraries; scanning it only
        // slows the start.
        StandardJarScanner scanner = new StandardJarScanner();
        scanner.setScanClassPath(false);
        scanner.setScanManifest(false);
        context.setJarScanner(scanner);
        tomcat.start();
        System.out.println("port " + connector.getLocalPort());
        System.out.flush();
        tomcat.getServer().await();
    }
}
