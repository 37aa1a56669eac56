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
    <name>AccountOptions</name>
    <message>
        <source>The start of the month must be a day from 1 to 31. The setting has not been changed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountSettingsPage</name>
    <message>
        <source>Set Options for this Account:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selects which Internet Account to set options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start of Month:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For Monthly Accounts, the Day of the Month your Account Rolls Over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>13</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>14</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>17</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>18</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>19</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>21</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>22</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>23</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>24</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>25</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>26</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>27</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>28</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>29</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>31</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddMissedDialog</name>
    <message>
        <source>Taviro Add Missed Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you used the Internet without Taviro running, you can manually add the sessions Taviro missed...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Missed Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The date when the session occurred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LogOn Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time when the session started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The hours of usage in the session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hrs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The minutes of usage in the session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LogOff Time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time when the session ended - this will be calculated automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session Data:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data transferred in the session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The account which was used for the session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user who incurred the usage in the session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add this session to the database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clea&amp;r</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all the session values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddUserDialog</name>
    <message>
        <source>Taviro Add/Edit User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name to identify the user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A password for the above mentioned user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Confirm Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the password again, for confirmation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add/Edit User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update or add this user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not change or add this user</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>The usage log does not accept the session (%1). The session is kept and will be written as soon as the log accepts it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log accepts sessions again; the session kept meanwhile has been written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BillingLabels</name>
    <message>
        <source>Peak Rate (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off-Peak Rate (</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flagfall (added to each call) </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BillingPage</name>
    <message>
        <source>Select the Billing method for this account:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the type of billing your account uses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Period (by Time)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Period (by Data)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak (By Time)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account Period:  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The period of the account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Block Hours)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account Cost (per period): </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cost of the account per period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free Hours (per period):  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of hours the account allows without an excess charge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cost for Excess Hours: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The amount payable for each extra hours used in the period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak Time Start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak Time Finish:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off-Peak Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekday:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time at which weekday peak time starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate charged during weekday peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time at which weekday peak time ends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate charged during weekday off-peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekend:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time at which weekend peak time starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate charged during weekend peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time at which weekend peak time ends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate charged during weekend off-peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account Period:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Account uses the following Phone Tariff:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a phone tariff to use with this account</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Answer in JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no account named &quot;%1&quot; in the usage log; &quot;taviro accounts&quot; lists them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time limit passed by %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data limit passed by %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not recording: no Taviro runs for this profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording, offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Online with %1 since %2, user %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account %1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing has been recorded yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>passed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>within</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: a limit is passed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: within every limit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all sessions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cost (%1): %2 account, %3 phone, %4 in all.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billing period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>whether Taviro records, the running session, today, the month and all time of the account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the sessions, oldest first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>today, the month and all time of every account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the accounts of the usage log with their costs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exit status 1 when a limit is passed (the options&apos; limits, else the account&apos;s own)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer in CSV with a header row.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The account, in any letter case (default: the running session&apos;s, else the one used last; totals: every account).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only this user&apos;s sessions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From this day on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up to and including this day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the names, one a line, for scripts and completion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit status 1 when a limit of the account is passed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A time limit of the session (2h, 90m, 1:30:00).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A data limit of the session (500MB, 1.5GB).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A time limit of the day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A data limit of the day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A time limit of the account&apos;s month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A data limit of the account&apos;s month.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A time limit of all time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A data limit of all time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no user named &quot;%1&quot; in the usage log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The shared log cannot be reached: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Machine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every machine&apos;s sessions from the shared log (the setting SharedLog; /usr/share/doc/taviro-recorder/shared-log.md).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No shared log is set for this profile: &quot;taviro-recorder --shared-log CONNINFO&quot; sets one (/usr/share/doc/taviro-recorder/shared-log.md).</source>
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
        <source>Taviro cannot establish a connection to the Internet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If there are no Accounts listed, you may not have any network connections configured (see your system&apos;s network settings).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system says: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please connect to the Internet using a different method.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot initialise the account, please try connecting using your system&apos;s network settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot evoke your connection.  Please connect to the Internet by a different method.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot disconnect your connection.  Please disconnect by using your system&apos;s network settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionLayer</name>
    <message>
        <source>Internet Connection Detection Error.  Please ensure the system&apos;s networking is present and working correctly.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CountdownNotification</name>
    <message>
        <source>%1 Seconds Until Disconnection</source>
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
    <name>DatabaseCommands</name>
    <message>
        <source>The Taviro service is recording into the usage log, which this window only reads.  Stop the service to change the usage log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log is being checked, repaired or backed up. Please try again once that is done.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DefineUsersPage</name>
    <message>
        <source>Users need to be identified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selects if Users need to be logged for Usage Statistics purposes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adds a New User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edits the selected User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deletes the selected User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logs on a different User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists all currently defined Internet Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Force User Login when Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If a User does not login, the connection is terminated (when selected)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click a User in the User List to set User Permissions...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only allow User online between...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check to enforce User daily online period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User is only allowed online after this time...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User is only allowed online before this time...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> User&apos;s Usage Limit:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max amount of usage for user</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage type for limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hrs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MBs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage Limit Period:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage limit applies for the chosen period, then rolls-over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(No Period)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supervisor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Supervisor password is required to change Options in Taviro.  This password should only be known by the Internet Supervisor for this PC.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Supervisor Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All machines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count the user&apos;s use on every machine in the shared log against the limit, not this machine&apos;s alone</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorReporter</name>
    <message>
        <source>An unexpected error has occurred in Taviro.  If the problem persists, please contact Technical Support (Error #%1 occurred in %2: %3). </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExitRules</name>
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
    <message>
        <source>The error occurred while attempting to exit the program.  The database may not have been backed up.</source>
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
        <source>To initially setup Taviro, please read the &apos;Initial Setup&apos; help topic, which can be found in the Taviro help file.  In future, Taviro will be minimised to the System Tray on startup.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HangUpNotification</name>
    <message>
        <source>Taviro has disconnected you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro has disconnected %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpPages</name>
    <message>
        <source>The Taviro help is not installed.  Please reinstall Taviro to add it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No web browser could be started to show the help.  The help is the page %1; please open it in a web browser.</source>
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
    <name>IdentificationSwitch</name>
    <message>
        <source>A Supervisor password is required to change Options in Taviro.  This password should only be known by the Internet Supervisor for this PC.  You are required to set a Supervisor password before continuing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An Error has occured while attempting to change the user settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Taviro User Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;User Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your User Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log the user in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do not log the user in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Internet Supervisor requires you to login within a time limit to continue:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30 Seconds Until Disconnection</source>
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
        <source>The error occurred while updating the current session.  Check the log to ensure the session time/data is being reported correctly.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NetworkManagerMetered</name>
    <message>
        <source>The connection has no device.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NumberField</name>
    <message>
        <source>&quot;%1&quot; is not a number. Please type a number, or leave the field empty for none. The setting has not been changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limits, amounts and rates cannot be negative. The setting has not been changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is larger than Taviro can use. Please type a number no larger than %2. The setting has not been changed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ObsoleteRecords</name>
    <message>
        <source>It has been at least a month since you last removed obsolete records from the Taviro database.  Removing obsolete records allows your Internet usage to be logged with greater efficiency.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To do this you must supply the Supervisor password.  Would you like to do this now? (Highly Recommended)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to remove obsolete records now? (Highly Recommended)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When obsolete records are removed, the usage data they contain is no longer included in usage statistics. Please ensure the obsolete age you select exceeds the time since your account(s) last rolled over to a new period.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the age (in months) records are, to be considered obsolete:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Age of Obsolete Records?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have already removed obsolete records from %1 and before!  This operation will not continue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obsolete records from %1 and before have been removed and saved in the database: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an age Taviro can use: please enter a whole number of months from 1 to %2.  No records have been removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A removal of obsolete records was interrupted before its archive was complete.  The part-written archive has been deleted; every record is still in the usage log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The removal of obsolete records from %1 and before was interrupted before their archive was complete.  It has been undone: every record is still in the usage log, and no records have been removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The removal of obsolete records from %1 and before was interrupted after their archive %2 was complete.  It has been finished: %n record(s) left the usage log, and each record is now either in the log or in the archive.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Only records at least a month old can be removed as obsolete: please choose %1 or an earlier day.  No records have been removed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Taviro Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the Options Window</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhoneTariffsPage</name>
    <message>
        <source>Define telephone line connection tariffs.  You can then assign each Internet Account the appropriate tariff:  The tariff used when connected to the Account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Define Phone Tariffs:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Tariff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adds a New Tariff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists all currently defined Tariffs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click a Tariff for Phone Tariff Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone Tariff Settings:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak Time Start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak Time Finish:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peak Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off-Peak Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekday:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time at which weekday peak time starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate charged during weekday peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time at which weekday peak time ends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate charged during weekday off-peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Weekend:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time at which weekend peak time starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate charged during weekend peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time at which weekend peak time ends</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate charged during weekend off-peak</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flagfall (added to each call) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixed cost added to each call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete Tariff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permanently Delete this Tariff</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Tariff settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrivateFile</name>
    <message>
        <source>%1 is not a regular file (a symbolic link, a folder or a device); it is left as it is</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileFolder</name>
    <message>
        <source>the folder %1 cannot be written (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Taviro Usage Report</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecorderService</name>
    <message>
        <source>The supervisor&apos;s password is not being asked for.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Too many wrong passwords: the next one is checked in %n second(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>No usage log is open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This setting is not given out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no entry &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This setting cannot be changed through the service.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A setting needs a section and a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setting could not be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neither the supervisor&apos;s password nor an administrator&apos;s authorization was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No supervisor&apos;s password is set: only the administrator (root, or through polkit) may change this.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The supervisor&apos;s password is wrong.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A page begins before a day (YYYY-MM-DD) and a time (HH:MM:SS), or with neither.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obsolete records are removed up to a day (YYYY-MM-DD).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no user &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemainingFigures</name>
    <message>
        <source>Over Time!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Over Data!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportPreviewDialog</name>
    <message>
        <source>Taviro Usage Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print this report on your printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll through the pages to display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page 1 of 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close this Preview window</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharedLogAddress</name>
    <message>
        <source>The shared log&apos;s connection string is not valid: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The shared log&apos;s connection string holds a password, and Taviro stores none: put it in libpq&apos;s password file (~/.pgpass), a service file or use a client certificate, and leave it out of the connection string.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharedLogReader</name>
    <message>
        <source>The shared log cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharedLogSender</name>
    <message>
        <source>No rows go to the shared log: the usage log&apos;s outbox cannot be kept (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The shared log is reached again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The shared log cannot be reached (%1); the rows wait in this machine&apos;s outbox and go when it can.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log&apos;s outbox cannot be read (%1); sending waits.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SharedLogWriter</name>
    <message>
        <source>The shared log refused the rows: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The shared log knows this machine&apos;s id (%1) as another role&apos;s machine: this machine&apos;s rows are not sent.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>Only one instance of Taviro can exist at any one time to avoid data corruption.  This instance will now exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the lock file %1 cannot be made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot start: %1.</source>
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
        <source>The error occurred during Startup.  Please ensure the Taviro3.mdb database exists in the Taviro folder. The database will be repaired as a precaution.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log %1 could not be used (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It has been restored from its backup (%1 rows), and %2 rows that could still be read from it were merged in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no usable backup; the %1 rows that could still be read were kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The damaged file is kept as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log %1 cannot be opened: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log %1 was made for an earlier version of Taviro; it is left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log %1 cannot be used (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log %1 cannot be used (%2). Its backup %3 can take its place; the file itself is kept beside it, unchanged. Restore the backup?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database password does not open the usage log %1. Please enter its password:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start a new, empty usage log %1 and use it from now on? %2 is left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users were to be identified, but no Supervisor password was ever set, so user identification has been switched off. To switch it on, tick &apos;Users need to be identified&apos; in Options and set the Supervisor password.</source>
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
    <name>SystemServiceClient</name>
    <message>
        <source>The system&apos;s Taviro service sent a history page that cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TariffOptions</name>
    <message>
        <source>(no name) - no. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 - no. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a name for the new Tariff:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Eg. The name of your Telephone Company)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro - Tariff Name?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A tariff needs a name that is not only blanks. No tariff has been added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must select a Tariff before deleting it! Please try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you wish to delete &apos;%1&apos;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone Tariff Settings for %1:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimeOrder</name>
    <message>
        <source>You have set a Peak Time Finish which is before (or equals) the Peak Time Start.  The Peak Time Finish should be a later time then the Peak Time Start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have set an End Time which is before (or equals) the Start Time for User time permissions.  The End Time should be a later time then the Start Time.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UnattendedLoginGate</name>
    <message>
        <source>A session has started with nobody logged in; its usage is charged to World.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Users must identify themselves, but nobody can log in without a window: usage is charged to World, and a refused user or a missing login is only reported here. Supervision needs the desktop program.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageChartFrame</name>
    <message>
        <source>View Usage Chart By:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The information to display in the chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chart Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The type of chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display/Remove Chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or Hide the usage chart</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageFigures</name>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageLimitDialog</name>
    <message>
        <source>Taviro Usage Limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage Limit Warning...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have exceeded...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30 Seconds Until Disconnection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageLog</name>
    <message>
        <source>The usage log %1 was deleted and cannot be written again: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log %1 was deleted while Taviro was recording; it was written again %2, and recording goes on in it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageLogDeletedFile</name>
    <message>
        <source>with every row it held</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>from its backup</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageLogRowMerge</name>
    <message>
        <source>The usage log %1 is of an earlier version: open it once with Taviro, which brings it up to date, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageQueryFrame</name>
    <message>
        <source>Select the parameters for your query...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculations are only based on the selected Internet account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the selected User&apos;s usage is included in the calculation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Field:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The field to analyse in the usage database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The calculation to perform on a field in the usage database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only consider usage recorded between:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The start date of the period of usage you wish to analyse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end date of the period of usage you wish to analyse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculate Query:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculates and displays the query result</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays the answer to your query</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageReport</name>
    <message>
        <source>Taviro Usage Report: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> to </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageReportFrame</name>
    <message>
        <source>Generate a report for this account:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report will be generated with records created using this account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only consider usage incurred by:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only consider usage recorded between:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a date for the start of the report range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a date for the end of the report range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pre&amp;view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview the report in the window below</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print the report on your printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export to HTML</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UsageWarningsPage</name>
    <message>
        <source>Time Limits:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any one Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any one Session (# of Hours)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hrs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any one Session (# of Minutes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mins</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any one Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any one Day (# of Hours)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any one Day (# of Minutes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any one Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any one Month (# of Hours)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any one Month (# of Minutes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any Time Period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any Time Period (# of Hours)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Time Allowed to be connected in any Time Period (# of Minutes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Limits:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data allowed to be transferred in any one Session (# of MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data allowed to be transferred in any one Day (# of MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data allowed to be transferred in any one Month (# of MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data allowed to be transferred for the account in no particular period  (# of MB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Misc:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log Data:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log the amount of data which you receive from the Internet (Default checked)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log the amount of data which you send to the Internet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warn me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When the remaining time/data reaches this number, a warning is displayed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mins (or MB) before the usage limit is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hangup the connection if the usage limit is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If checked, the Internet will be disconnected when the usage limit is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark the connection as metered when the warning is reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If checked, once the monthly data warning is reached the connection is marked as metered until the next month, so that software updates and other programs that honour the mark hold back their downloads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All machines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count the connection time of every machine in the shared log against this limit, not this machine&apos;s alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count the data of every machine in the shared log against this limit, not this machine&apos;s alone</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserEditor</name>
    <message>
        <source>You must enter a User Name.  Note: You cannot use &apos;defineusers&apos; or &apos;supervisor&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please try again, or Cancel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your Password and Confirmation Password do not match, or a Password has not been entered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please try again by entering matching Passwords, or Cancel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The User Name you have entered already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to replace the existing User?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An Error has occured while attempting to add/edit the user. Please try a different user name and password.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserLogin</name>
    <message>
        <source>Please try again, or Cancel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must enter the Supervisor password to continue.  Note: The password is case sensitive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter your User Name and Password to continue.  Note: You cannot login as the Supervisor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have entered an invalid Supervisor password.  Note: The password is case sensitive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have entered an invalid password (or user).  Note: The password is case sensitive.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserPermissionGate</name>
    <message>
        <source>User Usage Limit Exceeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, you have exceeded your alloted usage for this period.  If you would like to continue, you must enter the Supervisor password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, you have already exceeded your alloted usage for this period.  You do not have permission to connect to the Internet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Not Allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, you do not have permission to use the Internet at this time.  To continue you must enter the Supervisor password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, you do not have permission to use the Internet at this time.  You cannot connect to the Internet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Not recording: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for free space on the disk to start recording: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &quot;%1 --help&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taking the recording over from the desktop program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not recording: another Taviro records for this profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>taviro: the desktop program is not installed (package taviro). Record without a window with &quot;taviro --headless&quot;, or read the figures with a command: &quot;taviro --help&quot;.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>taviro: there is no display for the window. Record without a window with &quot;taviro --headless&quot;, or read the figures with a command: &quot;taviro --help&quot;.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &quot;taviro --help&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is an option of a command; name the command first, as in &quot;taviro status %1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown command &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--shared-log needs a connection string.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: %1
Records the time and data of the Internet connection once a second into the usage log, without a window; SIGTERM, SIGINT or SIGHUP end it as an exit does. The user service taviro-recorder runs it.
  --take-over  when the desktop program records, it hands the recording over (the user service&apos;s way)
  --system     records for the whole machine as the system service taviro.service, with its profile in /var/lib/taviro, and answers the desktop programs on the system bus (org.orvelle.Taviro1)
  --shared-log CONNINFO  also sends every row to the shared log on a PostgreSQL server (a libpq connection string without a password; kept for the next runs; &quot;&quot; stops sharing)
  --system --import FOLDER  takes a person&apos;s profile folder into the system service&apos;s, once
  --help       this help
  --version    the version
The figures: &quot;taviro --help&quot;.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not recording: the service cannot take its name on the system bus (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No rows go to the shared log: this machine&apos;s id cannot be stored in the settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro</name>
    <message>
        <source>--%1: &quot;%2&quot; is not a date; write it as YYYY-MM-DD, for example 2026-12-01.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1: &quot;%2&quot; is not a duration; write for example 2h, 90m or 1:30:00.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1: &quot;%2&quot; is not an amount of data; write for example 500MB or 1.5GB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 does not apply to %2; it is an option of %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 takes no value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 needs a value: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose one of --json and --csv.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--account: the account&apos;s name is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--user: the user&apos;s name is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--from %1 comes after --to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--names lists plain names; it goes with neither --json nor --csv.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is now the service&apos;s profile: its settings, its users and the %n row(s) of its usage log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%n row(s) of %1 added to the service&apos;s usage log; the service kept its own settings and users.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to add: every row of %1 is in the service&apos;s usage log already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing imported: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: taviro-recorder --system --import PROFILE-FOLDER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing imported: the service records into %1. Stop it first (systemctl stop taviro), then import again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing imported: cannot lock %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service could not be started again: systemctl start taviro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot remove %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No settings of Taviro in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot copy %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1.</source>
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
    <name>taviro::AccountSettingsPage</name>
    <message>
        <source>Usage Warnings/Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Billing (ISP Charges)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::AddUserDialog</name>
    <message>
        <source>Set/Change Supervisor Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::BillingLabels</name>
    <message>
        <source>Account Cost (per period): </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free Hours (per period):  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cost for Excess Hours: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free Megabytes (per period):  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cost for Excess Megabytes: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::ChartWindow</name>
    <message>
        <source>Taviro Usage Chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3D charts need OpenGL, which this display lacks: the chart is shown in 2D.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold down the right mouse button and move the mouse to rotate the chart</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click a bar to see its value.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::CommandLine</name>
    <message>
        <source>Usage: taviro COMMAND [--json|--csv] [options]

Commands:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Options (&quot;taviro COMMAND --help&quot; shows a command&apos;s own):
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Exit status: 0 done, 1 a limit passed, 2 bad input, 3 the usage log cannot be read.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: taviro %1 [options]
%2.

Options:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown command &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name a command: status, log, totals, accounts or alert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &quot;taviro --help&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &quot;taviro %1 --help&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::ConnectionLayer</name>
    <message>
        <source>The %1 backend cannot mark a connection as metered.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::DatabaseCommands</name>
    <message>
        <source>All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no usage log is open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot perform the database operation.  Please ensure you have sufficient disk space on the destination disk, and that the disk is not corrupted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database you have selected was intended for an earlier version of Taviro.  You must select a v%1 database to use. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup database you have selected was intended for an earlier version of Taviro.  You must select a v%1 database to use. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro is currently using the following database:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database password does not open %1, so it cannot be used.  It has been left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be used (%2).  It has been left as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new database cannot be opened during an online session.  Please open a new database when you are offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open an Taviro Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro Database (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro Databases (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Backup has been created as: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A database cannot be restored during an online session.  Please restore a database when you are offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an Taviro Backup Database to Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup Taviro Database (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup Taviro Databases (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not named as a backup of a Taviro database (its name ends in &quot;ackup&quot;).  Nothing has been changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To restore this database, an existing Taviro Database of the same name (%1) must be overwritten.  Continue by overwriting this file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Backup has been restored to: %1 (which is now open)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was successfully repaired!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was damaged.  It has been restored from its backup (%2 rows), and %3 rows that could still be read from it were merged in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was damaged.  There is no usable backup; the %2 rows that could still be read were kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The damaged file is kept as %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A restore of %1 from its backup was interrupted before it was complete.  It has been undone: the usage log is as it was before the restore.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no backup of %1 to restore.  Nothing has been changed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::DatabaseMenu</name>
    <message>
        <source>DBase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Database &amp;Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open New Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Backup Current Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restore and Open a Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R&amp;epair Current Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup and Remove &amp;Obsolete Records</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::DatabaseMenuController</name>
    <message>
        <source>as asked from the DBase menu. Recording goes on meanwhile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every page is read for the repair asked from the DBase menu. Recording goes on meanwhile.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::DefineUsersPage</name>
    <message>
        <source>Define Users</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must select a User before Editing, please try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must select a User before Deleting, please try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Permissions for %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::IdentificationSwitch</name>
    <message>
        <source>A Supervisor password has been set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please create new user profiles for each person who uses the Internet on this PC (by clicking &apos;Add&apos; in the &apos;User List&apos; frame).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you are currently online, please ensure you login the current user of the Internet, after the user profiles have been created (by clicking the &apos;Login&apos; button in the &apos;User List&apos; frame).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::JobProgress</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::LimitRules</name>
    <message>
        <source>Session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Limit Exceeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have exceeded your %1 Time Limit!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Limit Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have less than %1 minutes online until you reach your %2 Time Limit!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Limit Exceeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have exceeded your %1 Data Limit!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Limit Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have less than %1 MB available to download until you reach your %2 Data Limit!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::LoginController</name>
    <message>
        <source>The Supervisor password was not given within the time limit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nobody logged in within the time limit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro User Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::LoginDialog</name>
    <message>
        <source>Enter Supervisor Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Supervisor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must enter the Supervisor Password within the time limit to continue:</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n Seconds Until Disconnection</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Too many wrong passwords: checking this one in %n second(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Your Internet Supervisor requires you to login within a time limit to continue:</source>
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
    <message>
        <source>Not recording: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Taviro service records: it has the connection and the usage log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log is being checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log is being repaired</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The usage log is being backed up</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::MainWindowController</name>
    <message>
        <source>(Unknown)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the last run did not close it, or another program changed it. Recording starts once every page has been read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is damaged. Its backup and every row that can still be read make a new log; recording starts once it is in place.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the session the last run left open has been entered. Recording starts once the backup has been made.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::MissedSessions</name>
    <message>
        <source>Cannot add the missed Internet session.  Please check that the Date and TimeLogOn pair you entered does not already exist in the database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The session&apos;s time and data must be numbers of zero or more.  No changes have been made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The session you are trying to add has not ended yet: a missed session must lie in the past.  No changes have been made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The session you are trying to add already exists in the database!  No changes have been made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The session you are trying to add overlaps the session of %1 that started at %2.  Both would be counted in every total of the account.  Add it anyway?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your missed Internet session has been added!  You can now add another missed session or Close this window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A missed session can last at most %1 hours and hold at most %2 MB.  Please add a longer session as one session a day.  No changes have been made.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::MonthPlans</name>
    <message>
        <source>%1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too early</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, limit passed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, limit on %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::NetworkManagerConnectionLayer</name>
    <message>
        <source>No connection is up.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::NotifiedUsageLimit</name>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::OptionsController</name>
    <message>
        <source>%1 (%2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system&apos;s Taviro service did not store these changes:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::PhoneTariffsPage</name>
    <message>
        <source>Phone Tariffs</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::ProfileImport</name>
    <message>
        <source>There is no folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot make the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is the service&apos;s own profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no usage log in %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::ReportCells</name>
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
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::ReportHtml</name>
    <message>
        <source>Taviro Usage Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source># of sessions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright &amp;copy; Orvelle. All rights reserved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::ReportPageWidget</name>
    <message>
        <source>A preview of how your report will look on paper</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::ReportPreviewDialog</name>
    <message>
        <source>Page %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::ServiceImportOffer</name>
    <message>
        <source>Taviro runs as a system service on this computer, which records and supervises for everyone. An administrator can move your own usage log, settings and users into it with:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro runs as a system service on this computer, which records and supervises for everyone, and keeps a usage log of its own.

Move your usage log into it? While the service has recorded nothing yet, your settings and users go with it. Only an administrator can do this: their password will be asked for. Your own profile is left as it is.

Answer No for not now: Taviro will not ask again, and an administrator can still do it with:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your profile was not moved into the system service.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::ServiceWatchController</name>
    <message>
        <source>Recorded by the Taviro service.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Taviro service has stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Unknown)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This window shows its figures; connecting, hanging up and changes to the usage log are the service&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing is being recorded. These are the figures it recorded last; start the service again, or quit Taviro and start it again to record here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::SharedFigureRows</name>
    <message>
        <source>All Machines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The figures of every machine that shares its usage log on the server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sessions Now:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily Total:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly Total:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Absolute Total:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read from the shared log %1 ago.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The shared log cannot be reached: only this machine&apos;s figures are known.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stale: the shared log cannot be reached. Limits count the other machines&apos; figures of %1 ago.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All machines today: %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(stale, %1 old)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(this machine only)</source>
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
    <name>taviro::StatisticsController</name>
    <message>
        <source>Taviro cannot list your accounts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot read the usage database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The query could not be completed - is the Database functioning?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The date you have selected is prior to any usage information in the database.  The Date has been changed to when the oldest information in the database was logged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The date you have selected is more recent than any usage information in the database.  The Date has been changed to when the most recent information in the database was logged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must choose the information to be displayed in the chart first, please try again!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot display your chosen Usage Statistics.  Please select a different statistics option.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot print preview your report at this time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot display the preview page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Taviro cannot export your report at this time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save an Taviro Usage Report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML Documents (*.htm *.html)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working out the query...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding up the chart...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the report...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing the report...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting the report...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::SystemClientController</name>
    <message>
        <source>Recorded by the system&apos;s Taviro service.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system&apos;s Taviro service has stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It keeps the usage log and enforces the limits for everyone on this computer; this window shows its figures and passes on what you ask.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing is being recorded. These are the figures it reported last; an administrator can start it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose an account to connect to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system&apos;s Taviro service keeps the usage log: only an administrator can change which log it keeps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system&apos;s Taviro service keeps the usage log for everyone on this computer, and records every connection whoever is logged in: a missed session cannot be added to it from here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system&apos;s Taviro service will replace its usage log by the log&apos;s last backup.  Records made since that backup are lost.  Continue?</source>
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
<context>
    <name>taviro::UsageChart</name>
    <message>
        <source>Day of Week (Time Usage)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month of Year (Time Usage)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account (Time Usage)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User (Time Usage)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day of Week (Data Usage)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month of Year (Data Usage)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account (Data Usage)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User (Data Usage)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chart Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Megabytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no user)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no account)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::UsageLimitDialog</name>
    <message>
        <source>%1 Seconds Until Disconnection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::UsageLimits</name>
    <message>
        <source>You have chosen to connect to &apos;%1&apos;, however the usage limits for this account have been exceeded.  To continue you must supply the Supervisor password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to continue?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::UsagePlanRows</name>
    <message>
        <source>Today&apos;s Allowance:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Month&apos;s End:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today&apos;s connection time against what the monthly time limit allows each day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today&apos;s data against what the monthly data limit allows each day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection time expected by the month&apos;s end at the pace so far</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data expected by the month&apos;s end at the pace so far</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::UsageQuery</name>
    <message>
        <source>Sum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source># of sessions, days or months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Session Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monthly Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(all)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>taviro::UsageReport</name>
    <message>
        <source>0 MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source># of Sessions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
