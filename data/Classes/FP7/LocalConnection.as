// Flash Player 7's LocalConnection: calls between movies on one computer.
// A declaration for the compiler: the player itself defines the class.
dynamic intrinsic class LocalConnection {
    function LocalConnection();
    function allowDomain(sendingDomain:String):Boolean;
    function allowInsecureDomain(sendingDomain:String):Boolean;
    function close():Void;
    function connect(connectionName:String):Boolean;
    function domain():String;
    function send(connectionName:String, methodName:String, ...args):Boolean;
    function onStatus(info:Object):Void;
}
