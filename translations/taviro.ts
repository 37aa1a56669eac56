<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Taviro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectCommands</name>
    <message>
        <source>You must first select an Account before connecting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If there are no Accounts listed, you may not have any Windows Dial-Up Networking connections configured (consult Windows Help).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot establish a connection to the Internet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may have chosen to Work Offline earlier.  Please connect to the Internet using a different method.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot initialise the account, please try connecting using Windows Dial-Up Networking.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot evoke your Dial-Up connection.  Please connect to the Intenet by a different method.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot disconnect your Dial-Up Connection.  Please disconnect by using the Windows Connection Dialog Box.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionLayer</name>
    <message>
        <source>Internet Connection Detection Error.  Please ensure Dial-Up Networking is present and working correctly.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CrashRecovery</name>
    <message>
        <source>It was detected that your last online session was terminated unexpectedly (usually because of a computer crash). The Backup database has been restored, and the usage information from the previous session has been entered into the database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It was detected that your last online session was terminated unexpectedly (usually because of a computer crash). The usage information from the previous session has been entered into the database.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorReporter</name>
    <message>
        <source>An unexpected error has occured in Taviro.  If the problem persists, please contact Technical Support (Error #%1 occured in %2: %3). </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExitRules</name>
    <message>
        <source>The error occured while attempting to exit the program.  The database may not have been backed up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to exit Taviro and stop logging your Internet connection?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro - Exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  To exit, you must supply the Supervisor password.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirstRun</name>
    <message>
        <source>Congratulations on choosing Taviro!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To initially setup Taviro, please read the &apos;Inital Setup&apos; help topic, which can be found in the Taviro help file.  In future, Taviro will be minimised to the System Tray on startup.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HistoryModel</name>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LogOn Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LogOff Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Taviro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an account to connect to the Internet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are connected to the Internet using this account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect to the Internet using the selected account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect (hang-up) the active Internet connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show/Hide Connection Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online?:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is your computer connected to the Internet...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On Since:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You connected to the Internet at this time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You connected to the Internet on this date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account Cost:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current ISP cost for the active account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone Cost:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current phone tariff cost for the active account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Cost:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The total current period cost for the active account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active User:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internet usage is being incurred against this user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>World</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0:00:00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time the active user has been connected since login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Data:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0.00 KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data the active user has transferred since login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remaining Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remaining Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection time for this session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time remaining before the session limit is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data transferred this session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data remaining before the session limit is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily Total:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The total connection time for today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time remaining before the daily limit is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The total data transferred today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data remaining before the daily limit is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly Total:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The total connection time for this month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time remaining before the monthly limit is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The total data transferred this month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data remaining before the monthly limit is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Absolute Total:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The absolute total connection time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time remaining before the total limit is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The absolute total data transferred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data remaining before the total limit is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A complete history of your Internet sessions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click on Column Headers to Sort by that Column.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Missed Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage Chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage Query</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information about Taviro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help on using Taviro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the current User (if Users are enabled)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;DBase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database Options...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Minimise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimise Taviro to the System Tray</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <source>The error occured while updating the current session.  Check the log to ensure the session time/data is being reported correctly.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Only one instance of Taviro can exist at any one time to avoid data corruption.  This instance will now exit.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartupSequence</name>
    <message>
        <source>You are attempting to use a database intended for an earlier version of Taviro.  Please use the Taviro DBConverter to update a database intended for this version - then select to use the new database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The error occured during Startup.  Please ensure the Taviro3.mdb database exists in the Taviro folder. The database will be repaired as a precaution.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemDateGuard</name>
    <message>
        <source>Taviro has detected that the System Date has been changed.  As you are currently online, changing the date will seriously affect Taviro&apos;s log.  Please change the date when you are not online (or exit Taviro, change the date, and then restart this program).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to reverse the date change now? (Highly Recommended)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system date could not be changed (</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::AboutDialog</name>
    <message>
        <source>Copyright © Orvelle. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::MainWindow</name>
    <message>
        <source>Usage: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro (</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::MainWindowController</name>
    <message>
        <source>(Unknown)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::TrayIcon</name>
    <message>
        <source>&amp;Restore Taviro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Exit Taviro</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
